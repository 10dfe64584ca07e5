#include "install/swap_in.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "common/file_text.h"
#include "common/program_file.h"
#include "common/text.h"
#include "config/data_folder.h"
#include "install/discard_folder.h"
#include "install/folder_entry.h"
#include "install/held_file_check.h"
#include "install/journal.h"
#include "install/roll_back.h"
#include "platform/files/file_copy.h"
#include "platform/files/file_mode.h"
#include "platform/files/file_moves.h"
#include "platform/files/file_sync.h"
#include "platform/files/remove_tree.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

struct SwapFolders {
  fs::path client;
  DataFolder data;
  fs::path stage;
  fs::path backup;
};

std::vector<JournalEntry> plan_journal(const fs::path& client_folder,
                                       std::span<const FileEntry> files) {
  std::vector<JournalEntry> journal;
  journal.reserve(files.size());
  for (const FileEntry& file : files) {
    journal.push_back(JournalEntry{anything_at(client_folder / file.path), file.path, file.sha256});
  }
  return journal;
}

// The first listed path at which a folder stands, or whose folder is a link, as its error text.
std::optional<std::string> blocked_path(const fs::path& client_folder,
                                        std::span<const FileEntry> files) {
  for (const FileEntry& file : files) {
    if (folder_at(client_folder / file.path)) return folder_in_the_way(file.path);
    if (link_on_the_way(client_folder, fs::path(file.path))) {
      return link_in_the_way(file.path);
    }
  }
  return std::nullopt;
}

// The downloads reach the disk before the journal names them: otherwise a power cut after the
// moves could leave a game file renamed into place but empty.
Result<void, UpdateError> flush_staged(const fs::path& stage, std::span<const FileEntry> files) {
  std::set<std::string_view> flushed;
  for (const FileEntry& file : files) {
    if (!flushed.insert(file.sha256).second) continue;
    if (const std::error_code error = platform::sync_file(stage / file.sha256)) {
      return fail(UpdateError::disk("flush the download of " + path_failure(file.path, error)));
    }
  }
  if (const std::error_code error = platform::sync_folder(stage)) {
    return fail(UpdateError::disk("flush the stage folder: " + system_text(error)));
  }
  return {};
}

// Best effort: the folders that received files get their new names on the disk before the
// journal goes.
void flush_targets(const fs::path& client_folder, const std::vector<JournalEntry>& journal) {
  std::set<fs::path> folders;
  for (const JournalEntry& entry : journal) {
    folders.insert((client_folder / entry.path).parent_path());
  }
  // Best effort: a folder that cannot be flushed still holds the renamed files.
  for (const fs::path& folder : folders) static_cast<void>(platform::sync_folder(folder));
}

// Two listed files with the same content share one staged file. Every use but the last gets a
// copy, so that the staged file is still there for the next one; a staged file that must stay
// (the new launcher's, staged after the swap) is copied at every use.
std::vector<bool> needs_copy(const std::vector<JournalEntry>& journal,
                             std::span<const std::string> keep_staged) {
  std::map<std::string_view, std::size_t> last_use;
  for (std::size_t i = 0; i < journal.size(); ++i) last_use[journal[i].sha] = i;
  std::vector<bool> copy(journal.size());
  for (std::size_t i = 0; i < journal.size(); ++i) {
    const bool kept =
        std::find(keep_staged.begin(), keep_staged.end(), journal[i].sha) != keep_staged.end();
    copy[i] = kept || last_use[journal[i].sha] != i;
  }
  return copy;
}

// Copies the staged file to a temporary sibling first, so that a copy that fails half-way never
// leaves a partial file at the path (the undo would take it for the verified download).
std::error_code copy_into_place(const fs::path& staged, const fs::path& target,
                                const SwapOptions& options,
                                const platform::HeldFileWaiting& waiting) {
  fs::path copy = staged;
  copy += ".copy";
  std::error_code error = platform::copy_file_bytes(staged, copy);
  if (!error) error = platform::move_path(copy, target, options.stop, waiting);
  if (error) static_cast<void>(platform::delete_path(copy));
  return error;
}

std::error_code move_into_place(const SwapFolders& folders, const JournalEntry& entry, bool copy,
                                const SwapOptions& options) {
  bool told = false;
  const platform::HeldFileWaiting waiting = [&](std::uint32_t) {
    if (options.waiting && !told) options.waiting(entry.path);
    told = true;
  };
  const fs::path target = folders.client / entry.path;
  std::error_code error;
  if (entry.had_old) {
    const fs::path saved = folders.backup / entry.path;
    fs::create_directories(saved.parent_path(), error);
    if (error) return error;
    error = platform::move_path(target, saved, options.stop, waiting);
    if (error) return error;
  }
  fs::create_directories(target.parent_path(), error);
  if (error) return error;
  const fs::path staged = folders.stage / entry.sha;
  if (names_a_program(entry.path)) {
    if (const std::error_code mode_error = platform::make_executable(staged)) return mode_error;
  }
  if (copy) return copy_into_place(staged, target, options, waiting);
  return platform::move_path(staged, target, options.stop, waiting);
}

// The "path: reason" of the first move that failed, or nothing when all moved.
std::optional<std::string> move_all(const SwapFolders& folders,
                                    const std::vector<JournalEntry>& journal,
                                    const SwapOptions& options) {
  const std::vector<bool> copy = needs_copy(journal, options.keep_staged);
  for (std::size_t i = 0; i < journal.size(); ++i) {
    if (const std::error_code error = move_into_place(folders, journal[i], copy[i], options)) {
      return path_failure(journal[i].path, error);
    }
  }
  return std::nullopt;
}

// What the swap will set aside, each under its listed path.
std::vector<FileToFree> files_to_set_aside(const fs::path& client_folder,
                                           const std::vector<JournalEntry>& journal) {
  std::vector<FileToFree> files;
  for (const JournalEntry& entry : journal) {
    if (entry.had_old) files.push_back({client_folder / entry.path, entry.path});
  }
  return files;
}

void discard_journal_and_backup(const SwapFolders& folders) {
  static_cast<void>(platform::delete_path(folders.data.journal()));
  // Without the journal the backup is only clutter: it goes off the path to the game (deleting
  // a large file takes long on some disks), and whatever stays is cleared by the next swap.
  discard_folder(folders.data, folders.backup);
}

}  // namespace

Result<void, UpdateError> swap_in(const ClientTarget& client, std::span<const FileEntry> files,
                                  const SwapOptions& options) {
  const DataFolder data(client.folder);
  const SwapFolders folders{client.folder, data, data.stage(), data.backup()};
  // Leftovers of a swap whose journal is settled. The run set them aside as it began; what could
  // not be renamed then is deleted here, so that the backup starts empty.
  discard_folder(folders.data, folders.backup);
  static_cast<void>(platform::remove_tree(folders.backup));
  std::error_code error;
  fs::create_directories(folders.backup, error);
  if (error) return fail(UpdateError::disk("backup folder: " + system_text(error)));
  // Set aside, a folder would be deleted with the backup after the swap: whatever the player
  // keeps in it is never ours to take. Nor is a file moved through a folder that is a link.
  if (auto blocked = blocked_path(client.folder, files)) {
    return fail(UpdateError::disk(std::move(*blocked)));
  }
  if (auto flushed = flush_staged(folders.stage, files); !flushed) return flushed;

  const std::vector<JournalEntry> journal = plan_journal(client.folder, files);
  // A file another program keeps open would fail the swap half-way and undo it: it is named
  // now, while nothing has moved and the downloads stay in the stage.
  const std::vector<FileToFree> set_aside = files_to_set_aside(client.folder, journal);
  if (auto free = check_nothing_held(set_aside, options.stop, options.waiting, options.held_files);
      !free)
    return free;
  if (auto written = write_journal(data, journal); !written) return fail(written.error());

  const std::optional<std::string> failure = move_all(folders, journal, options);
  if (!failure) {
    flush_targets(client.folder, journal);
    // The backup stays for the caller to discard once its own state is written: deleting a
    // large file makes every flush after it wait on some disks.
    static_cast<void>(platform::delete_path(folders.data.journal()));
    return {};
  }
  auto undone = roll_back(client, journal);
  if (!undone) return fail(UpdateError::rollback_failed(std::move(undone).error()));
  discard_journal_and_backup(folders);
  return fail(UpdateError::install_failed(*failure));
}

}  // namespace quarnel

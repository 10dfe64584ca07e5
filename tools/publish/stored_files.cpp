/*
 * Finds files below native/ that no given list accounts for, and removes files handed to it. Paths
 * in StoredFile are relative to the published folder, so both functions must be given the same
 * folder for a found file to be removed.
 */
#include "stored_files.h"

#include <algorithm>
#include <set>

#include "common/file_text.h"
#include "file_store.h"

namespace quarnel::publish {
namespace {

namespace fs = std::filesystem;

void remove_empty_folders(const fs::path& native) {
  std::error_code error;
  // Folders are gathered before any is removed, so the walk never runs over a tree that is
  // changing. Links to folders are left out.
  std::vector<fs::path> folders;
  for (fs::recursive_directory_iterator it(native, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_directory(error) && !it->is_symlink(error)) folders.push_back(it->path());
  }
  // Deepest first, so a folder emptied by its children goes too; native/ itself stays.
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    // Errors are ignored here: a folder that cannot be inspected or removed simply stays.
    if (fs::is_empty(*folder, error)) fs::remove(*folder, error);
  }
}

}  // namespace

Result<std::vector<StoredFile>, std::string> unlisted_stored_files(
    const fs::path& folder, const std::vector<const NativePayload*>& lists) {
  // Several lists are merged, so a file named by just one of them is kept. Without any list, every
  // file below native/ counts as unlisted.
  std::set<fs::path> listed;
  for (const NativePayload* list : lists) {
    for (const FileEntry& entry : list->files) {
      listed.insert(stored_file_path(folder, entry.sha256));
    }
  }
  std::vector<StoredFile> unlisted;
  const fs::path native = folder / "native";
  std::error_code error;
  if (!fs::exists(native, error)) return unlisted;
  fs::recursive_directory_iterator it(native, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // The status is that of the entry itself, not of a link's target. A link to a folder is
    // therefore treated as a file, and anything that is not a regular file gets size 0.
    const fs::file_status status = it->symlink_status(error);
    if (error) break;
    if (fs::is_directory(status) || listed.contains(it->path())) continue;
    const std::uintmax_t size = fs::is_regular_file(status) ? it->file_size(error) : 0;
    if (error) break;
    unlisted.push_back({it->path().lexically_relative(folder), size});
  }
  if (error) return fail("cannot list " + native.string() + ": " + system_text(error));
  // Directory iteration has no set order; sorting gives the same result on every run.
  std::sort(unlisted.begin(), unlisted.end(),
            [](const StoredFile& a, const StoredFile& b) { return a.path < b.path; });
  return unlisted;
}

Result<std::size_t, std::string> remove_stored_files(const fs::path& folder,
                                                     const std::vector<StoredFile>& files) {
  std::size_t removed = 0;
  for (const StoredFile& file : files) {
    std::error_code error;
    fs::remove(folder / file.path, error);
    // The first failure stops the work: earlier files stay removed, later ones are untouched and
    // the empty folders are not cleared.
    if (error) {
      return fail("cannot remove " + (folder / file.path).string() + ": " + system_text(error) +
                  " (" + std::to_string(removed) + " files were removed before)");
    }
    ++removed;
  }
  remove_empty_folders(folder / "native");
  return removed;
}

}  // namespace quarnel::publish

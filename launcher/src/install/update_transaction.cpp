#include "install/update_transaction.h"

#include <algorithm>

#include "chunked/download_file.h"
#include "chunked/small_file_batch.h"
#include "chunked/stage_paths.h"
#include "common/file_text.h"
#include "common/program_file.h"
#include "common/text.h"
#include "config/data_folder.h"
#include "install/discard_folder.h"
#include "install/free_space.h"
#include "install/hash_cache.h"
#include "install/install_state.h"
#include "install/piece_hashes.h"
#include "install/recover_interrupted.h"
#include "install/remove_unlisted.h"
#include "install/run_lock.h"
#include "install/swap_in.h"
#include "install/trusted_key.h"
#include "install/update_plan.h"
#include "manifest/fetch_manifest.h"
#include "platform/files/disk_space.h"
#include "selfupdate/stage_launcher.h"

namespace quarnel {
namespace {

// Programs last, so that a game that cannot start yet is never newer than its data; each group
// by its lower-cased path.
void sort_for_swap(std::vector<FileEntry>& files) {
  std::stable_sort(files.begin(), files.end(), [](const FileEntry& a, const FileEntry& b) {
    const bool a_exe = names_a_program(a.path);
    const bool b_exe = names_a_program(b.path);
    if (a_exe != b_exe) return !a_exe;
    return ascii_lower(a.path) < ascii_lower(b.path);
  });
}

class UpdateTransaction {
 public:
  UpdateTransaction(const ClientTarget& client, const std::filesystem::path& launcher_program,
                    const UpdateOptions& options, Transport& transport,
                    const ProgressReceiver& progress)
      : client_(client),
        program_(launcher_program),
        options_(options),
        transport_(transport),
        progress_(progress),
        data_(client.folder),
        trust_(installation_folder(client)),
        stage_(data_.stage()) {}

  Result<UpdateOutcome, UpdateError> execute();

 private:
  // The run once its folders are ready and locked, in the steps its statuses name.
  Result<UpdateOutcome, UpdateError> update();
  // Fetches and verifies the manifest, refusing a release older than the installed one and a
  // development Unity release nobody allowed.
  Result<SignedManifest, UpdateError> check_for_updates();
  // Reads what is known of the installed files (nothing when verifying), plans the update and
  // keeps what the plan learned.
  Result<UpdatePlan, UpdateError> check_files(const NativePayload& native);
  // Checks the free space for the plan's downloads and fetches them into the stage.
  Result<void, UpdateError> download(const UpdatePlan& plan, std::uint64_t total) const;
  // Records the release as the installed one, unless the run is launcher-only: its version and
  // package, the piece hashes of its split files, and the removal of the files it no longer
  // lists.
  Result<void, UpdateError> record_release(const SignedManifest& manifest,
                                           UpdateOutcome& outcome) const;
  Result<void, UpdateError> stage_launcher(const FileEntry& launcher) const;
  // Clears the stage and sends the run's last status.
  void finish(const UpdateOutcome& outcome) const;
  void send(UpdateProgress message) const {
    if (progress_) progress_(message);
  }
  void send_status(RunStatus status) const { send(progress::Status{status}); }
  Result<void, UpdateError> prepare_folders();
  // The file on disk that a download replaces: the running program for the launcher entry.
  std::filesystem::path installed_path(const FileEntry& entry,
                                       const std::optional<FileEntry>& launcher) const {
    return launcher && launcher->path == entry.path ? program_ : client_.folder / entry.path;
  }
  Result<void, UpdateError> download_all(const std::vector<FileEntry>& downloads,
                                         const std::optional<FileEntry>& launcher,
                                         std::uint64_t total) const;
  // The piece hashes of the installed file an entry replaces, when the hash cache vouches for
  // its content and that content's pieces are known at the entry's piece size.
  std::vector<std::string> installed_pieces(const FileEntry& entry) const;
  // Swaps the downloaded game files into place, programs last, and keeps their new stamps in the
  // hash cache; nothing when no game file changed.
  Result<void, UpdateError> install(std::vector<FileEntry> files,
                                    const std::optional<FileEntry>& launcher,
                                    UpdateOutcome& outcome);
  // Enters what the run learned into its hash cache and piece-hash store and keeps them for the
  // next run: the cache unless the run is launcher-only (it looked at no game file and writes no
  // state file), the store when it changed.
  void remember(LearnedHashes learned);

  const ClientTarget& client_;
  const std::filesystem::path& program_;
  const UpdateOptions& options_;
  Transport& transport_;
  const ProgressReceiver& progress_;
  const DataFolder data_;
  // Both clients of a game folder check their releases with the key kept there.
  const DataFolder trust_;
  const std::filesystem::path stage_;
  std::optional<platform::FolderLock> lock_;  // held until the run ends
  // The key the run checked the manifest from, and the key that signed it.
  Ed25519PublicKey trusted_{};
  Ed25519PublicKey signer_{};
  // What is known of the installed files, as read when the check starts and learned since.
  HashCache cache_;
  PieceHashStore pieces_;
};

Result<void, UpdateError> UpdateTransaction::prepare_folders() {
  std::error_code error;
  std::filesystem::create_directories(data_.path(), error);
  if (error) return fail(UpdateError::disk("create the launcher folder: " + system_text(error)));
  auto lock = lock_for_update(data_, options_.lock_wait, options_.stop);
  if (!lock) return fail(std::move(lock).error());
  lock_.emplace(std::move(*lock));
  if (auto recovered = recover_interrupted(client_); !recovered) return recovered;
  // The journal is settled, so a backup that stays only takes space: it goes with the rest of
  // what earlier runs set aside, off the path to the game.
  discard_leftovers(data_);
  return {};
}

std::vector<std::string> UpdateTransaction::installed_pieces(const FileEntry& entry) const {
  if (!entry.chunk) return {};
  const auto stamp = file_stamp(client_.folder / entry.path);
  if (!stamp) return {};
  const auto content = cached_sha256(cache_, entry.path, *stamp);
  if (!content) return {};
  const auto found = pieces_.find(*content);
  if (found == pieces_.end() || found->second.chunk != *entry.chunk) return {};
  return found->second.hashes;
}

Result<void, UpdateError> UpdateTransaction::download_all(const std::vector<FileEntry>& downloads,
                                                          const std::optional<FileEntry>& launcher,
                                                          std::uint64_t total) const {
  std::uint64_t done = 0;
  std::uint64_t files_done = 0;
  std::size_t batched_until = 0;
  for (std::size_t i = 0; i < downloads.size(); ++i) {
    if (options_.stop.stop_requested()) return fail(stopped_update());
    const FileEntry& entry = downloads[i];
    DownloadContext context{transport_, options_.download, client_.manifest, data_, done,
                            total,      progress_};
    context.stop = options_.stop;
    // Small files arrive many at a time; each is still verified, or fetched alone, below.
    if (i >= batched_until) batched_until = prefetch_small_files(context, downloads, i);
    send(progress::FileStarted{entry.path});
    context.installed = installed_path(entry, launcher);
    if (context.installed != program_) context.installed_pieces = installed_pieces(entry);
    if (auto fetched = download_file(context, entry); !fetched) return fetched;
    done += entry.size;
    ++files_done;
    send(progress::BytesDone{done, total});
    send(progress::FilesDone{files_done, downloads.size()});
  }
  return {};
}

Result<void, UpdateError> UpdateTransaction::install(std::vector<FileEntry> files,
                                                     const std::optional<FileEntry>& launcher,
                                                     UpdateOutcome& outcome) {
  if (files.empty()) return {};
  send_status(RunStatus::Installing);
  sort_for_swap(files);
  // A launcher with the same content as a game file shares its staged file, which the launcher
  // staging still needs after the swap.
  std::vector<std::string> keep_staged;
  if (launcher) keep_staged.push_back(launcher->sha256);
  SwapOptions swap;
  swap.keep_staged = keep_staged;
  swap.stop = options_.stop;
  swap.waiting = [this](const std::string& path) { send(progress::WaitingForFile{path}); };
  if (auto swapped = swap_in(client_, files, swap); !swapped) return swapped;
  LearnedHashes installed;
  for (const FileEntry& entry : files) {
    if (const auto stamp = file_stamp(client_.folder / entry.path)) {
      installed.files.insert_or_assign(entry.path, make_cache_entry(*stamp, entry.sha256));
    }
    outcome.installed.push_back(entry.path);
  }
  remember(std::move(installed));
  return {};
}

void UpdateTransaction::remember(LearnedHashes learned) {
  for (auto& [path, entry] : learned.files) cache_.insert_or_assign(path, std::move(entry));
  bool pieces_changed = false;
  for (auto& [content, pieces] : learned.pieces) {
    PieceHashes& known = pieces_[content];
    if (known == pieces) continue;
    known = std::move(pieces);
    pieces_changed = true;
  }
  if (!options_.launcher_only) ignore_error(write_hash_cache(data_, cache_));
  if (pieces_changed) write_piece_hashes(data_, pieces_);
}

Result<UpdateOutcome, UpdateError> UpdateTransaction::execute() {
  if (auto prepared = prepare_folders(); !prepared) return fail(std::move(prepared).error());
  auto result = update();
  // Only once the release is in place does the installation move to the key that signed it:
  // a run cut short before this line follows the same handovers again next time.
  if (result && signer_ != trusted_) {
    std::error_code error;
    std::filesystem::create_directories(trust_.path(), error);
    if (!error) ignore_error(write_trusted_key(trust_, client_.public_key, signer_));
  }
  // A file operation that failed because the player (or a cleaner) deleted the data folder under
  // the run says so, instead of sending them to look at the free space.
  if (!result && result.error().kind == UpdateError::Kind::Disk &&
      result.error().cause == UpdateError::Cause::none && !lock_->still_holds(data_.path())) {
    return fail(std::move(result).error().because(UpdateError::Cause::data_folder_gone));
  }
  return result;
}

Result<UpdateOutcome, UpdateError> UpdateTransaction::update() {
  auto manifest = check_for_updates();
  if (!manifest) return fail(std::move(manifest).error());
  UpdateOutcome outcome;
  outcome.version = manifest->version;
  if (!manifest->native) {
    // Nothing is listed to check or fetch: only the version is recorded.
    outcome.game = client_.game;
    if (auto recorded = record_release(*manifest, outcome); !recorded) {
      return fail(std::move(recorded).error());
    }
    return outcome;
  }
  const NativePayload& native = *manifest->native;
  outcome.package = native.package;
  outcome.game = native.game;

  auto plan = check_files(native);
  if (!plan) return fail(std::move(plan).error());
  outcome.downloaded = plan->total_bytes();
  if (auto fetched = download(*plan, outcome.downloaded); !fetched) {
    return fail(std::move(fetched).error());
  }
  // The last moment to stop: the swap itself always runs to its end or is undone.
  if (options_.stop.stop_requested()) return fail(stopped_update());
  if (auto installed = install(plan->game_files, plan->launcher, outcome); !installed) {
    return fail(std::move(installed).error());
  }
  if (auto recorded = record_release(*manifest, outcome); !recorded) {
    return fail(std::move(recorded).error());
  }
  if (plan->launcher) {
    if (auto staged = stage_launcher(*plan->launcher); !staged) {
      return fail(std::move(staged).error());
    }
    outcome.launcher_staged = true;
  }
  finish(outcome);
  return outcome;
}

Result<SignedManifest, UpdateError> UpdateTransaction::check_for_updates() {
  send_status(RunStatus::CheckingUpdates);
  trusted_ = read_trusted_key(trust_, client_.public_key);
  ClientTarget checked = client_;
  checked.public_key = trusted_;
  auto verified = fetch_manifest(
      checked, [this](const std::string& url) { return transport_.fetch(url, options_.stop); });
  if (!verified) return fail(std::move(verified).error());
  signer_ = verified->signer;
  SignedManifest& manifest = verified->manifest;

  const std::uint64_t installed_version =
      std::max(client_.baseline, read_install_state(data_).version.value_or(0));
  if (manifest.version < installed_version) {
    return fail(UpdateError::older(manifest.version, installed_version));
  }
  if (manifest.native && manifest.native->dev && client_.client == ClientKind::unity &&
      !options_.allow_dev_unity) {
    return fail(UpdateError::dev_unity());
  }
  return std::move(manifest);
}

Result<UpdatePlan, UpdateError> UpdateTransaction::check_files(const NativePayload& native) {
  send_status(options_.verify ? RunStatus::Repairing : RunStatus::CheckingFiles);
  cache_ = options_.verify ? HashCache{} : read_hash_cache(data_);
  pieces_ = read_piece_hashes(data_);
  auto plan = plan_update(client_, program_, native, options_.launcher_only, cache_, options_.stop);
  if (!plan) return fail(std::move(plan).error());
  remember(std::move(plan->learned));
  return plan;
}

Result<void, UpdateError> UpdateTransaction::download(const UpdatePlan& plan,
                                                      std::uint64_t total) const {
  const std::vector<FileEntry> downloads = plan.download_list();
  const std::uint64_t needed = bytes_needed(stage_, downloads, total);
  if (auto room = check_free_space(
          needed, needed > 0 ? platform::free_disk_space(client_.folder) : std::nullopt);
      !room) {
    return room;
  }
  if (!downloads.empty()) send_status(RunStatus::Downloading);
  send(progress::BytesDone{0, total});
  send(progress::FilesDone{0, downloads.size()});
  return download_all(downloads, plan.launcher, total);
}

Result<void, UpdateError> UpdateTransaction::record_release(const SignedManifest& manifest,
                                                            UpdateOutcome& outcome) const {
  // A launcher-only run looked at no game file and writes no state file.
  if (options_.launcher_only) return {};
  const NativePayload* native = manifest.native ? &*manifest.native : nullptr;
  auto written = write_install_state(data_, manifest.version,
                                     native ? std::optional(native->package) : std::nullopt);
  if (!written || native == nullptr) return written;
  write_piece_hashes(data_, native->files);
  outcome.removed = remove_unlisted(client_, program_, *native);
  return {};
}

Result<void, UpdateError> UpdateTransaction::stage_launcher(const FileEntry& launcher) const {
  const StagePaths paths(stage_, launcher.sha256);
  auto staged = stage_new_launcher(program_, paths.verified, launcher.sha256);
  if (!staged) return fail(UpdateError::disk("stage the launcher: " + staged.error()));
  send_status(RunStatus::LauncherReady);
  return {};
}

void UpdateTransaction::finish(const UpdateOutcome& outcome) const {
  // A stage that stays only takes space; it goes off the path to the game. The swap's backup
  // goes last: deleting a large file would make the state files' flushes before it wait.
  discard_folder(data_, stage_);
  discard_folder(data_, data_.backup());
  send_status(!outcome.installed.empty() || outcome.launcher_staged ? RunStatus::UpdateInstalled
                                                                    : RunStatus::UpToDate);
}

}  // namespace

Result<UpdateOutcome, UpdateError> run_update(const ClientTarget& client,
                                              const std::filesystem::path& launcher_program,
                                              const UpdateOptions& options, Transport& transport,
                                              const ProgressReceiver& progress) {
  auto result = UpdateTransaction(client, launcher_program, options, transport, progress).execute();
  // Whatever step the stop cut short failed in its own words; the run says why. A swap is never
  // cut short, so its own failure stands.
  if (!result && options.stop.stop_requested() &&
      result.error().kind != UpdateError::Kind::InstallFailed &&
      result.error().kind != UpdateError::Kind::RollbackFailed) {
    return fail(stopped_update());
  }
  return result;
}

}  // namespace quarnel

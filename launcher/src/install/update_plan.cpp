#include "install/update_plan.h"

#include "common/file_text.h"
#include "common/text.h"
#include "install/file_stamp.h"
#include "install/folder_entry.h"
#include "install/stopped_update.h"
#include "selfupdate/staged_launcher.h"
#include "sha256/sha256_file.h"

namespace quarnel {
namespace {

bool is_launcher_entry(const NativePayload& native, const FileEntry& entry) {
  return native.launcher && ascii_lower(*native.launcher) == ascii_lower(entry.path);
}

Result<bool, UpdateError> launcher_is_current(const std::filesystem::path& launcher_program,
                                              const FileEntry& entry) {
  const auto running = sha256_file(launcher_program);
  if (!running) return fail(UpdateError::disk("the launcher: " + system_text(running.error())));
  return *running == entry.sha256 || verify_staged(launcher_program) == entry.sha256;
}

// Whether the pieces of an installed file of `size` bytes are worth hashing for the entry: it
// is split, and the file has no more pieces than any listed file may have.
bool pieces_wanted(const FileEntry& entry, std::uint64_t size) {
  return entry.chunk && !entry.chunks.empty() && piece_count(size, *entry.chunk) <= kMaxPieces;
}

// The SHA-256 of an installed file; when its pieces are wanted they are hashed in the same read
// and, for content that is not the listed one, learned.
Result<std::string, std::error_code> hash_installed(const std::filesystem::path& path,
                                                    const FileEntry& entry, std::uint64_t size,
                                                    PieceHashStore& learned) {
  if (!pieces_wanted(entry, size)) return sha256_file(path);
  auto digests = sha256_file_pieces(path, *entry.chunk);
  if (!digests) return fail(digests.error());
  if (digests->whole != entry.sha256) {
    learned.insert_or_assign(digests->whole, PieceHashes{*entry.chunk, std::move(digests->pieces)});
  }
  return std::move(digests->whole);
}

Result<bool, UpdateError> game_file_is_current(const std::filesystem::path& folder,
                                               const FileEntry& entry, const HashCache& cache,
                                               LearnedHashes& learned) {
  const std::filesystem::path path = folder / entry.path;
  const platform::EntryInfo found = platform::examine_entry(path);
  if (found.kind == platform::EntryKind::folder) {
    return fail(UpdateError::disk(folder_in_the_way(entry.path)));
  }
  // Only a regular file is ever opened: a link (wherever it points) or a FIFO, device or socket
  // at the path is simply replaced by the listed file.
  if (found.kind != platform::EntryKind::regular) return false;
  const std::optional<FileStamp> stamp = found.times;
  if (!stamp) return false;
  if (const auto cached = cached_sha256(cache, entry.path, *stamp)) {
    return *cached == entry.sha256;
  }
  auto digest = hash_installed(path, entry, stamp->size, learned.pieces);
  if (!digest) return fail(UpdateError::disk(entry.path + ": " + system_text(digest.error())));
  const bool current = *digest == entry.sha256;
  learned.files.insert_or_assign(entry.path, make_cache_entry(*stamp, std::move(*digest)));
  return current;
}

}  // namespace

std::vector<FileEntry> UpdatePlan::download_list() const {
  std::vector<FileEntry> files = game_files;
  if (launcher) files.push_back(*launcher);
  return files;
}

std::uint64_t UpdatePlan::total_bytes() const {
  std::uint64_t total = 0;
  for (const FileEntry& entry : download_list()) total += entry.size;
  return total;
}

Result<UpdatePlan, UpdateError> plan_update(const ClientTarget& client,
                                            const std::filesystem::path& launcher_program,
                                            const NativePayload& native, bool launcher_only,
                                            const HashCache& cache, std::stop_token stop) {
  UpdatePlan plan;
  for (const FileEntry& entry : native.files) {
    if (stop.stop_requested()) return fail(stopped_update());
    if (is_launcher_entry(native, entry)) {
      const auto current = launcher_is_current(launcher_program, entry);
      if (!current) return fail(current.error());
      if (!*current) plan.launcher = entry;
      continue;
    }
    if (launcher_only) continue;
    const auto current = game_file_is_current(client.folder, entry, cache, plan.learned);
    if (!current) return fail(current.error());
    if (!*current) plan.game_files.push_back(entry);
  }
  return plan;
}

}  // namespace quarnel

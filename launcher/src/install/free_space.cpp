/*
 * Works out how many bytes a download still has to write and compares them with the free space.
 * Files already in the stage folder lower the need, so a resumed download asks for less than a new
 * one.
 */
#include "install/free_space.h"

#include "chunked/stage_paths.h"
#include "install/file_stamp.h"

namespace quarnel {
namespace {

constexpr std::uint64_t kHeadroom = 268435456;

std::uint64_t stamped_size(const std::filesystem::path& path) {
  // A file that cannot be examined counts as 0, which asks for more space, not less.
  const auto stamp = file_stamp(path);
  return stamp ? stamp->size : 0;
}

// What already lies in the stage for one file: the verified copy, or the partial download plus
// the pieces, never more than the file's size.
std::uint64_t staged_bytes(const std::filesystem::path& stage, const FileEntry& entry) {
  const StagePaths paths(stage, entry.sha256);
  if (const auto verified = file_stamp(paths.verified)) return verified->size;
  std::uint64_t bytes = stamped_size(paths.whole_part);
  std::error_code error;
  // A missing piece folder sets the error, so the loop adds nothing.
  for (std::filesystem::directory_iterator it(paths.piece_folder, error), end; !error && it != end;
       it.increment(error)) {
    bytes += stamped_size(it->path());
  }
  // Without the cap, 130 staged bytes for a 100-byte file would hide 30 bytes that another file
  // still needs.
  return std::min(bytes, entry.size);
}

}  // namespace

std::uint64_t bytes_needed(const std::filesystem::path& stage,
                           const std::vector<FileEntry>& downloads, std::uint64_t total) {
  std::uint64_t present = 0;
  for (const FileEntry& entry : downloads) present += staged_bytes(stage, entry);
  // The comparison keeps the unsigned subtraction from wrapping. When all bytes are present but
  // the total is not 0, the headroom alone is still asked for.
  const std::uint64_t needed = total > present ? total - present : 0;
  return total == 0 ? needed : needed + kHeadroom;
}

Result<void, UpdateError> check_free_space(std::uint64_t needed,
                                           std::optional<std::uint64_t> free_bytes) {
  if (needed > 0 && free_bytes && *free_bytes < needed) {
    return fail(UpdateError::no_space(needed, *free_bytes));
  }
  return {};
}

}  // namespace quarnel

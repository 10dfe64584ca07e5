/*
 * Derives every stage path and download address from a file's SHA-256, so the same hash leads to
 * the same places in a later run.
 */
#include "chunked/stage_paths.h"

#include "manifest/manifest_address.h"
#include "platform/files/file_times.h"

namespace quarnel {

StagePaths::StagePaths(const std::filesystem::path& stage, const std::string& sha)
    : verified(stage / sha),
      whole_part(stage / (sha + ".part")),
      piece_folder(stage / (sha + ".chunks")) {}

std::filesystem::path StagePaths::piece(std::size_t index) const {
  return piece_folder / ("c" + std::to_string(index));
}

std::string file_address(std::string_view manifest_url, std::string_view sha) {
  return address_beside_manifest(
      manifest_url, "native/" + std::string(sha.substr(0, 2)) + "/" + std::string(sha));
}

std::optional<std::uint64_t> regular_file_size(const std::filesystem::path& path) {
  std::error_code error;
  // symlink_status examines a link itself, so a link to a regular file yields nothing. A path that
  // is missing or cannot be examined ends here too, as the error is dropped.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) {
    return std::nullopt;
  }
  // A file last written before 1970 has no stamp and counts as absent.
  const auto times = platform::read_file_times(path);
  if (!times) return std::nullopt;
  return times->size;
}

}  // namespace quarnel

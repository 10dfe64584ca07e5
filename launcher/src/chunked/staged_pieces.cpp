/*
 * Scans the stage for piece folders of other files and maps each recorded piece hash to a place in
 * that file's assembly. The outer scan picks the folders, and the inner one turns each record's
 * number into an offset. A folder that cannot be opened adds nothing.
 */
#include "chunked/staged_pieces.h"

#include "chunked/stage_paths.h"
#include "common/file_text.h"
#include "common/text.h"

namespace quarnel {
namespace {

constexpr std::string_view kPieceFolderSuffix = ".chunks";

// The piece number of a record's name "c<i>"; nothing for any other name.
std::optional<std::uint64_t> record_index(const std::string& name) {
  if (name.size() < 2 || name.front() != 'c') return std::nullopt;
  return parse_u64(std::string_view(name).substr(1));
}

void add_records(const std::filesystem::path& folder, const std::filesystem::path& assembly,
                 std::uint64_t chunk, StagedPieces& found) {
  std::error_code error;
  for (const auto& record : std::filesystem::directory_iterator(folder, error)) {
    const auto index = record_index(record.path().filename().string());
    // Dividing keeps the offset below from wrapping: with a chunk of 1048576, index 2^44 - 1
    // passes and 2^44 is skipped.
    if (!index || *index > UINT64_MAX / chunk) continue;
    // A record holds a hash; anything else is not one.
    if (regular_file_size(record.path()) != 64) continue;
    const auto sha = read_file_text(record.path());
    if (sha && is_sha256_text(*sha)) found.emplace(*sha, StagedPiece{assembly, *index * chunk});
  }
}

}  // namespace

StagedPieces find_staged_pieces(const std::filesystem::path& stage, const std::string& own_sha,
                                std::uint64_t chunk) {
  StagedPieces found;
  // add_records divides by the chunk, so zero must not reach it.
  if (chunk == 0) return found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(stage, error)) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(kPieceFolderSuffix)) continue;
    const std::string sha = name.substr(0, name.size() - kPieceFolderSuffix.size());
    if (sha == own_sha || !is_sha256_text(sha)) continue;
    std::error_code kind_error;
    // is_directory follows links, so a link to a folder has to be turned away separately.
    if (!entry.is_directory(kind_error) || entry.is_symlink(kind_error)) continue;
    const StagePaths paths(stage, sha);
    if (regular_file_size(paths.whole_part))
      add_records(entry.path(), paths.whole_part, chunk, found);
  }
  return found;
}

}  // namespace quarnel

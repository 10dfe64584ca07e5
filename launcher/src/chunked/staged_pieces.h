#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace quarnel {

// Where the bytes of a piece verified for another file of the stage lie.
struct StagedPiece {
  std::filesystem::path file;  // that file's assembly, stage/<its sha>.part
  std::uint64_t offset = 0;
};

// Pieces verified for other files of the stage (earlier versions of a file, say), by their
// hash. Their offsets assume the piece size `chunk`, as versions of one file share it; the bytes
// are hashed again before anything takes them.
using StagedPieces = std::multimap<std::string, StagedPiece>;

StagedPieces find_staged_pieces(const std::filesystem::path& stage, const std::string& own_sha,
                                std::uint64_t chunk);

}  // namespace quarnel

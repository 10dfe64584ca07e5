#pragma once

#include <cstddef>
#include <string>
#include <system_error>

#include "chunked/stage_paths.h"

namespace quarnel {

// The record of verified pieces kept beside the file being assembled: one small file per piece
// in the piece folder, "c" and the piece number, holding the piece's SHA-256. Each is put in
// place by one rename, so a killed run leaves either no record of a piece or a whole one.

// Records piece `index` as verified.
std::error_code record_piece(const StagePaths& paths, std::size_t index, const std::string& sha);
// Whether the record says piece `index` was verified with hash `sha`.
bool piece_recorded(const StagePaths& paths, std::size_t index, const std::string& sha);

}  // namespace quarnel

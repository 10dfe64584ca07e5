#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/json.h"
#include "common/kinds.h"
#include "common/result.h"

namespace quarnel {

inline constexpr std::uint64_t kMaxListedFileSize = 2147483648;
inline constexpr std::uint64_t kMinPieceSize = 1048576;
inline constexpr std::uint64_t kMaxPieceSize = 134217728;
inline constexpr std::size_t kMaxPieces = 4096;
inline constexpr std::size_t kMaxFlatFiles = 64;
inline constexpr std::size_t kMaxTreeFiles = 4096;
inline constexpr std::string_view kFilesUrl = "native/";
inline constexpr std::string_view kTreeLayout = "tree";

// One listed file, in the order of the manifest.
struct FileEntry {
  std::string path;    // a plain file name (flat layout) or a "/"-separated path (tree layout)
  std::string sha256;  // lower-case hexadecimal of the whole file
  std::optional<std::uint64_t> chunk;  // piece size, present exactly when the file is split
  std::vector<std::string> chunks;     // lower-case hexadecimal of each piece, in file order
  std::uint64_t size = 0;

  bool operator==(const FileEntry&) const = default;
};

// The verified file list of one game client. Paths are unique without regard to ASCII case,
// passed the layout's path rules, and in a tree none is a folder of another; game and
// launcher name two different .exe entries of files.
struct NativePayload {
  std::string game;
  std::vector<FileEntry> files;
  std::optional<std::string> launcher;
  std::uint64_t package = 0;
  bool dev = false;

  bool operator==(const NativePayload&) const = default;
};

// The number of pieces a file of this size is cut into (the last one may be shorter).
std::uint64_t piece_count(std::uint64_t size, std::uint64_t chunk);

// Checks and converts the "native" object of a release in the given layout. The error is the
// detail shown inside a BadList error.
Result<NativePayload, std::string> read_native(const Json& native, FileLayout layout);

}  // namespace quarnel

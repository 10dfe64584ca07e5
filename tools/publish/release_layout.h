#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "command_line.h"
#include "common/json.h"
#include "common/result.h"

namespace quarnel::publish {

// One file of the source folder as it will be listed.
struct SourceFile {
  std::string path;  // relative, "/" between folders
  std::filesystem::path source;
  std::uint64_t size = 0;
  std::string sha256;
  std::vector<std::string> pieces;  // set only when the file is larger than the piece size
};

// The files of the release in byte order of their paths: the regular files directly in src
// (flat) or every regular file below it (tree). Links and special files are refused.
Result<std::vector<SourceFile>, std::string> list_source_files(const std::filesystem::path& src,
                                                               FileLayout layout);

// Gives every file all-zero digests of the right shape, so the list can be checked before
// anything is read.
void set_placeholder_digests(std::vector<SourceFile>& files, std::uint64_t piece_size);

// Hashes every file whole and, when it is larger than the piece size, piece by piece.
Result<void, std::string> hash_source_files(std::vector<SourceFile>& files,
                                            std::uint64_t piece_size);

// The "native" object of the payload.
Json native_object(const ReleaseCommand& release, const std::vector<SourceFile>& files);

}  // namespace quarnel::publish

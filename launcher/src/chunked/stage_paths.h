#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel {

// Names in a client's stage folder for a file whose SHA-256 is `sha`.
struct StagePaths {
  std::filesystem::path verified;      // stage/sha
  std::filesystem::path whole_part;    // stage/sha.part
  std::filesystem::path piece_folder;  // stage/sha.chunks

  StagePaths(const std::filesystem::path& stage, const std::string& sha);
  std::filesystem::path piece(std::size_t index) const;  // c<i>
};

// The address of a listed file: beside the manifest, under native/<first two of sha>/<sha>.
std::string file_address(std::string_view manifest_url, std::string_view sha);

// Size of a regular file (not a folder, not a link) with a valid stamp; nothing otherwise.
std::optional<std::uint64_t> regular_file_size(const std::filesystem::path& path);

}  // namespace quarnel

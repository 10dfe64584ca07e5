#include "install/folder_entry.h"

#include "common/file_text.h"

namespace quarnel {

bool anything_at(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  return !error && status.type() != std::filesystem::file_type::not_found;
}

bool folder_at(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() ==
         std::filesystem::file_type::directory;
}

std::string folder_in_the_way(std::string_view relative_path) {
  return std::string(relative_path) + ": a folder is in the way of this file";
}

std::string path_failure(std::string_view relative_path, const std::error_code& error) {
  return std::string(relative_path) + ": " + system_text(error);
}

}  // namespace quarnel

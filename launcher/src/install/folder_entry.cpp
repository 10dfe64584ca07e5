#include "install/folder_entry.h"

#include "common/file_text.h"

namespace quarnel {

bool anything_at(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  return !error && status.type() != std::filesystem::file_type::not_found;
}

std::string path_failure(std::string_view relative_path, const std::error_code& error) {
  return std::string(relative_path) + ": " + system_text(error);
}

}  // namespace quarnel

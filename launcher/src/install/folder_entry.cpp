/*
 * Examines the entry itself at a path, links included, and words the messages for paths that
 * cannot be used. The checks take the error-code forms of the filesystem calls, so a failed look
 * counts as "no" and does not throw.
 */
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

bool link_on_the_way(const std::filesystem::path& client_folder,
                     const std::filesystem::path& relative_path) {
  std::filesystem::path folder = client_folder;
  // For "a/b/c.pack" this looks at "a" and then "a/b" below the client folder; parent_path leaves
  // out the file itself. A folder that does not exist yet is no link.
  for (const auto& part : relative_path.parent_path()) {
    folder /= part;
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(folder, error))) return true;
  }
  return false;
}

std::string link_in_the_way(std::string_view relative_path) {
  return std::string(relative_path) + ": a link is in the way of this file";
}

std::string path_failure(std::string_view relative_path, const std::error_code& error) {
  return std::string(relative_path) + ": " + system_text(error);
}

}  // namespace quarnel

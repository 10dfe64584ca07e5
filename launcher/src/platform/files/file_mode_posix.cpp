/*
 * Adds execute permission to a file's existing mode.
 */
#include <sys/stat.h>

#include <cerrno>

#include "platform/files/file_mode.h"

namespace quarnel::platform {

std::error_code make_executable(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {errno, std::generic_category()};
  const mode_t readable = info.st_mode & (S_IRUSR | S_IRGRP | S_IROTH);
  // Read bits shifted right by two are the matching execute bits: 0640 gives 0440 >> 2 = 0110, so
  // the mode becomes 0750.
  const mode_t mode = (info.st_mode & 07777) | S_IXUSR | (readable >> 2);
  if (::chmod(path.c_str(), mode) != 0) return {errno, std::generic_category()};
  return {};
}

}  // namespace quarnel::platform

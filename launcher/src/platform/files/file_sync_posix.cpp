/*
 * Gets file data and folder entries to the disk with fsync before reporting success.
 * write_file_durably fills and syncs a file itself, while sync_file and sync_folder share
 * open_and_sync for what already exists. A new file's name is an entry of its folder, so it needs
 * sync_folder on the parent as well.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_sync.h"

namespace quarnel::platform {
namespace {

std::error_code open_and_sync(const std::filesystem::path& path, int flags) {
  // O_NONBLOCK keeps a FIFO that stands at the path from holding up the open.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {errno, std::generic_category()};
  std::error_code error;
  // The error is stored before the close, which may change errno.
  if (::fsync(fd) != 0) error.assign(errno, std::generic_category());
  ::close(fd);
  return error;
}

}  // namespace

std::error_code sync_file(const std::filesystem::path& path) {
  return open_and_sync(path, O_RDONLY);
}

std::error_code sync_folder(const std::filesystem::path& path) {
  return open_and_sync(path, O_RDONLY | O_DIRECTORY);
}

std::error_code write_file_durably(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return {errno, std::generic_category()};
  std::size_t written = 0;
  // write may take fewer bytes than asked: if 4 of 10 go out, the next call starts at byte 4 with
  // 6 left.
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::error_code error(errno, std::generic_category());
      ::close(fd);
      return error;
    }
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    const std::error_code error(errno, std::generic_category());
    ::close(fd);
    return error;
  }
  if (::close(fd) != 0) return {errno, std::generic_category()};
  return {};
}

}  // namespace quarnel::platform

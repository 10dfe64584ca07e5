#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_reader.h"

namespace quarnel::platform {
namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

int fd_of(std::intptr_t handle) { return static_cast<int>(handle); }

std::error_code not_regular(const struct stat& info) {
  return std::make_error_code(S_ISDIR(info.st_mode) ? std::errc::is_a_directory
                                                    : std::errc::not_supported);
}

}  // namespace

Result<FileReader, std::error_code> FileReader::open_regular(const std::filesystem::path& path) {
  // Without O_NONBLOCK opening a FIFO waits for a writer that may never come.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(last_error());
  FileReader reader(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(last_error());
  if (!S_ISREG(info.st_mode)) return fail(not_regular(info));
  // Reads of a regular file never block; the flag only guarded the open.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(last_error());
  return reader;
}

void FileReader::close() {
  // A read-only file has nothing left to lose when its close fails.
  static_cast<void>(handle_.close());
}

Result<std::size_t, std::error_code> FileReader::read(char* buffer, std::size_t size) {
  while (true) {
    const ssize_t n = ::read(fd_of(handle_.get()), buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return fail(last_error());
  }
}

std::error_code FileReader::seek(std::uint64_t offset) {
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) {
    return std::make_error_code(std::errc::invalid_seek);
  }
  if (::lseek(fd_of(handle_.get()), static_cast<off_t>(offset), SEEK_SET) < 0) return last_error();
  return {};
}

void FileReader::release_cached(std::uint64_t offset, std::uint64_t length) {
  static_cast<void>(::posix_fadvise(fd_of(handle_.get()), static_cast<off_t>(offset),
                                    static_cast<off_t>(length), POSIX_FADV_DONTNEED));
}

}  // namespace quarnel::platform

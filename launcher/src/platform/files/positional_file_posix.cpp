/*
 * Reads, writes and copies at explicit offsets through one descriptor, leaving its file position
 * unused, so threads working on separate ranges do not disturb each other. Transfers loop until
 * the whole range is done, since a single system call may move less than it was asked for. Copies
 * start inside the kernel and hand whatever is left to the copy through memory when the kernel
 * refuses.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/positional_file.h"

namespace quarnel::platform {
namespace {

// Call it right after the failed call, before anything else can overwrite errno.
std::error_code last_error() { return {errno, std::generic_category()}; }

int fd_of(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

Result<PositionalFile, std::error_code> PositionalFile::open(const std::filesystem::path& path) {
  // O_CLOEXEC keeps the descriptor from leaking into programs the launcher starts.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return fail(last_error());
  return PositionalFile(fd);
}

std::error_code PositionalFile::close() { return handle_.close(); }

std::error_code PositionalFile::write_at(std::uint64_t offset, const char* bytes,
                                         std::size_t size) {
  while (size > 0) {
    const ssize_t wrote = ::pwrite(fd_of(handle_.get()), bytes, size, static_cast<off_t>(offset));
    if (wrote < 0) {
      // A signal came before any byte was written, so the same range is tried again.
      if (errno == EINTR) continue;
      return last_error();
    }
    // No progress and no error: going on would loop forever.
    if (wrote == 0) return std::make_error_code(std::errc::io_error);
    bytes += wrote;
    size -= static_cast<std::size_t>(wrote);
    offset += static_cast<std::uint64_t>(wrote);
  }
  return {};
}

Result<std::size_t, std::error_code> PositionalFile::read_at(std::uint64_t offset, char* buffer,
                                                             std::size_t size) {
  std::size_t total = 0;
  while (total < size) {
    const ssize_t got = ::pread(fd_of(handle_.get()), buffer + total, size - total,
                                static_cast<off_t>(offset + total));
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(last_error());
    }
    // End of the file: the caller gets the bytes read so far, which may be 0.
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  return total;
}

std::error_code PositionalFile::copy_from(FileReader& source, std::uint64_t source_offset,
                                          std::uint64_t offset, std::uint64_t length) {
  constexpr std::uint64_t kMostPerCall = 1u << 30;
  // The kernel moves both offsets forward by what it copied, so after a partial copy they already
  // mark where the next call, or the fallback, must go on.
  auto from = static_cast<off64_t>(source_offset);
  auto to = static_cast<off64_t>(offset);
  while (length > 0) {
    const ssize_t copied =
        ::copy_file_range(fd_of(source.handle()), &from, fd_of(handle_.get()), &to,
                          static_cast<std::size_t>(std::min(length, kMostPerCall)), 0);
    if (copied > 0) {
      length -= static_cast<std::uint64_t>(copied);
      continue;
    }
    // The source ended before the requested length was copied.
    if (copied == 0) return std::make_error_code(std::errc::io_error);
    if (errno == EINTR) continue;
    // A system or file system that cannot copy these files itself: the rest goes through memory.
    if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
        errno == EBADF) {
      break;
    }
    return last_error();
  }
  if (length == 0) return {};
  return copy_through_memory(source, static_cast<std::uint64_t>(from),
                             static_cast<std::uint64_t>(to), length);
}

void PositionalFile::start_writeback(std::uint64_t offset, std::uint64_t length) {
  // Starts the writing of dirty pages without waiting for it; this does not make the data durable,
  // so a flush is still needed.
  static_cast<void>(::sync_file_range(fd_of(handle_.get()), static_cast<off64_t>(offset),
                                      static_cast<off64_t>(length), SYNC_FILE_RANGE_WRITE));
}

std::error_code PositionalFile::resize(std::uint64_t size) {
  int status;
  do {
    status = ::ftruncate(fd_of(handle_.get()), static_cast<off_t>(size));
  } while (status != 0 && errno == EINTR);
  return status == 0 ? std::error_code() : last_error();
}

Result<std::uint64_t, std::error_code> PositionalFile::size() const {
  struct stat info {};
  if (::fstat(fd_of(handle_.get()), &info) != 0) return fail(last_error());
  return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace quarnel::platform

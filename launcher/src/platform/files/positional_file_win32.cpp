/*
 * Does the positional reads and writes with blocking calls that carry their offset in an
 * OVERLAPPED, so no call depends on the file position the handle shares between threads. Large
 * transfers are split to fit the 32-bit counts of the system calls, and the loops carry on after a
 * partial transfer. Copies always take the path through memory.
 */
#include <windows.h>

#include <algorithm>

#include "platform/files/positional_file.h"

namespace quarnel::platform {
namespace {

// Win32 error codes belong to the system category; call this before another system call replaces
// the code.
std::error_code last_error() { return {static_cast<int>(GetLastError()), std::system_category()}; }

HANDLE handle_of(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// One system call moves at most this much.
constexpr std::size_t kMaxTransfer = 1u << 30;

// The 64-bit offset is split into two halves: 5 GiB (0x140000000) becomes Offset 0x40000000 and
// OffsetHigh 1.
OVERLAPPED at_offset(std::uint64_t offset) {
  OVERLAPPED overlapped{};
  overlapped.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return overlapped;
}

}  // namespace

// Windows offers no copy between open handles at offsets: the bytes pass through memory.
std::error_code PositionalFile::copy_from(FileReader& source, std::uint64_t source_offset,
                                          std::uint64_t offset, std::uint64_t length) {
  return copy_through_memory(source, source_offset, offset, length);
}

Result<PositionalFile, std::error_code> PositionalFile::open(const std::filesystem::path& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return fail(last_error());
  PositionalFile opened(reinterpret_cast<std::intptr_t>(file));
  // OPEN_ALWAYS also opens devices such as NUL, which have no content to address by offset, so
  // anything but a disk file is refused.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    return fail(std::make_error_code(std::errc::not_supported));
  }
  return opened;
}

std::error_code PositionalFile::close() { return handle_.close(); }

std::error_code PositionalFile::write_at(std::uint64_t offset, const char* bytes,
                                         std::size_t size) {
  while (size > 0) {
    OVERLAPPED overlapped = at_offset(offset);
    DWORD wrote = 0;
    // The cap comes before the narrowing to DWORD; without it a size of exactly 4 GiB would turn
    // into 0.
    const auto want = static_cast<DWORD>(std::min(size, kMaxTransfer));
    if (!WriteFile(handle_of(handle_.get()), bytes, want, &wrote, &overlapped)) return last_error();
    // A write that succeeds without moving a byte would otherwise repeat forever.
    if (wrote == 0) return std::make_error_code(std::errc::io_error);
    bytes += wrote;
    size -= wrote;
    offset += wrote;
  }
  return {};
}

Result<std::size_t, std::error_code> PositionalFile::read_at(std::uint64_t offset, char* buffer,
                                                             std::size_t size) {
  std::size_t total = 0;
  while (total < size) {
    OVERLAPPED overlapped = at_offset(offset + total);
    DWORD got = 0;
    const auto want = static_cast<DWORD>(std::min(size - total, kMaxTransfer));
    if (!ReadFile(handle_of(handle_.get()), buffer + total, want, &got, &overlapped)) {
      // With an offset given, a read that starts at or past the end fails with this code instead
      // of returning 0 bytes; it is an ordinary end, not an error.
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return fail(last_error());
    }
    if (got == 0) break;
    total += got;
  }
  return total;
}

// The cache manager writes behind on its own; the final flush waits for the rest.
void PositionalFile::start_writeback(std::uint64_t, std::uint64_t) {}

std::error_code PositionalFile::resize(std::uint64_t size) {
  FILE_END_OF_FILE_INFO end{};
  // The new size is passed directly, so the shared file position is neither needed nor moved, as
  // it would be with SetEndOfFile.
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  return SetFileInformationByHandle(handle_of(handle_.get()), FileEndOfFileInfo, &end, sizeof end)
             ? std::error_code()
             : last_error();
}

Result<std::uint64_t, std::error_code> PositionalFile::size() const {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(handle_of(handle_.get()), &size)) return fail(last_error());
  return static_cast<std::uint64_t>(size.QuadPart);
}

}  // namespace quarnel::platform

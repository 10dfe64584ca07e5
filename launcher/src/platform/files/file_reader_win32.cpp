#include <windows.h>

#include <algorithm>

#include "platform/files/file_reader.h"

namespace quarnel::platform {
namespace {

std::error_code last_error() { return {static_cast<int>(GetLastError()), std::system_category()}; }

HANDLE handle_of(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

Result<FileReader, std::error_code> FileReader::open_regular(const std::filesystem::path& path) {
  // A folder cannot be opened without FILE_FLAG_BACKUP_SEMANTICS, so it is refused here.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return fail(last_error());
  FileReader reader(reinterpret_cast<std::intptr_t>(file));
  if (GetFileType(file) != FILE_TYPE_DISK)
    return fail(std::make_error_code(std::errc::not_supported));
  return reader;
}

void FileReader::close() {
  // A read-only file has nothing left to lose when its close fails.
  static_cast<void>(handle_.close());
}

Result<std::size_t, std::error_code> FileReader::read(char* buffer, std::size_t size) {
  const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  DWORD done = 0;
  if (!ReadFile(handle_of(handle_.get()), buffer, chunk, &done, nullptr)) return fail(last_error());
  return static_cast<std::size_t>(done);
}

std::error_code FileReader::seek(std::uint64_t offset) {
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) {
    return std::make_error_code(std::errc::invalid_seek);
  }
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(handle_of(handle_.get()), position, nullptr, FILE_BEGIN))
    return last_error();
  return {};
}

// The cache manager lets a file's pages go by itself; there is nothing to hint.
void FileReader::release_cached(std::uint64_t, std::uint64_t) {}

}  // namespace quarnel::platform

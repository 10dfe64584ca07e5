/*
 * Flushes file contents to the disk through FlushFileBuffers. write_file_durably creates or
 * empties the file, writes it in chunks and flushes it before closing. sync_file reopens a file
 * that is already written, just to flush it.
 */
#include <windows.h>

#include "platform/files/file_sync.h"

namespace quarnel::platform {

std::error_code sync_file(const std::filesystem::path& path) {
  // FlushFileBuffers needs a handle with write access.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return {static_cast<int>(GetLastError()), std::system_category()};
  }
  std::error_code error;
  if (!FlushFileBuffers(file))
    error.assign(static_cast<int>(GetLastError()), std::system_category());
  CloseHandle(file);
  return error;
}

// Windows has no flush for a folder's names; NTFS keeps them in its own log.
std::error_code sync_folder(const std::filesystem::path&) { return {}; }

std::error_code write_file_durably(const std::filesystem::path& path, std::string_view bytes) {
  // Share mode 0 keeps others from opening the file while it is half written; the open fails if
  // another program is already reading or writing it.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return {static_cast<int>(GetLastError()), std::system_category()};
  std::size_t written = 0;
  while (written < bytes.size()) {
    // WriteFile takes a 32-bit count, so one call gets at most 1 GiB (1u << 30); 2.5 GiB goes out
    // as 1, 1 and 0.5.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
    DWORD done = 0;
    if (!WriteFile(file, bytes.data() + written, chunk, &done, nullptr)) {
      // Taken before CloseHandle, which may replace the last error.
      const std::error_code error(static_cast<int>(GetLastError()), std::system_category());
      CloseHandle(file);
      return error;
    }
    written += done;
  }
  if (!FlushFileBuffers(file)) {
    const std::error_code error(static_cast<int>(GetLastError()), std::system_category());
    CloseHandle(file);
    return error;
  }
  CloseHandle(file);
  return {};
}

}  // namespace quarnel::platform

#include <windows.h>

#include "platform/files/file_tries.h"

namespace quarnel::platform {
namespace {

bool is_read_only(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// The answer to the call that just failed. Access denied counts as a hold too: a file deleted
// while another program still has it open refuses every access until that program lets go,
// and virus scanners answer with it. A read-only file is denied for good, never held.
FileTry failed_try(const std::wstring& path) {
  const DWORD code = GetLastError();
  FileTry answer;
  answer.error = std::error_code(static_cast<int>(code), std::system_category());
  answer.held = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
                (code == ERROR_ACCESS_DENIED && !is_read_only(path));
  return answer;
}

}  // namespace

FileTry try_move(const std::filesystem::path& from, const std::filesystem::path& to) {
  const std::wstring source = from.wstring();
  if (MoveFileExW(source.c_str(), to.wstring().c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
    return {};
  }
  return failed_try(source);
}

FileTry try_delete(const std::filesystem::path& path) {
  const std::wstring target = path.wstring();
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return failed_try(target);
  // A link to a folder is a folder entry itself: RemoveDirectoryW deletes the link only.
  const BOOL deleted = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                           ? RemoveDirectoryW(target.c_str())
                           : DeleteFileW(target.c_str());
  if (deleted) return {};
  return failed_try(target);
}

FileTry try_open_for_delete(const std::filesystem::path& path) {
  const std::wstring target = path.wstring();
  // Every sharing mode is offered, so only a program that denies deletion stands in the way.
  HANDLE handle = CreateFileW(
      target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return failed_try(target);
  CloseHandle(handle);
  return {};
}

}  // namespace quarnel::platform

#include <windows.h>

#include "platform/files/folder_lock.h"

namespace quarnel::platform {
namespace {

std::error_code last_error() { return {static_cast<int>(GetLastError()), std::system_category()}; }

bool lock_whole_file(HANDLE file) {
  OVERLAPPED from_start{};
  return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                    MAXDWORD, &from_start) != 0;
}

}  // namespace

Result<FolderLock, std::error_code> FolderLock::try_acquire(const std::filesystem::path& folder,
                                                            std::string_view name) {
  const std::filesystem::path file = folder / name;
  // Without delete sharing, nobody can delete or rename the lock file while any launcher has it
  // open, so the file at the path is always the one locked.
  HANDLE handle =
      CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return fail(last_error());
  FolderLock lock(reinterpret_cast<std::intptr_t>(handle));
  if (!lock_whole_file(handle)) {
    if (GetLastError() != ERROR_LOCK_VIOLATION) return fail(last_error());
    return fail(std::make_error_code(std::errc::resource_unavailable_try_again));
  }
  return lock;
}

// The open lock file keeps its folder from being deleted, so the folder is always the one held.
bool FolderLock::still_holds(const std::filesystem::path&) const { return true; }

}  // namespace quarnel::platform

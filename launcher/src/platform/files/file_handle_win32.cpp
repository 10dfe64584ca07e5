/*
 * Clears the member before CloseHandle runs, so a failure is reported once and no handle is kept
 * afterwards.
 */
#include <windows.h>

#include "platform/files/file_handle.h"

namespace quarnel::platform {

std::error_code FileHandle::close() {
  if (!is_open()) return {};
  HANDLE handle = reinterpret_cast<HANDLE>(std::exchange(value_, kNone));
  if (CloseHandle(handle)) return {};
  return {static_cast<int>(GetLastError()), std::system_category()};
}

}  // namespace quarnel::platform

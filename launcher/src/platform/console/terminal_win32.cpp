/*
 * GetConsoleMode succeeds only for console handles; the mode itself is ignored.
 */
#include <windows.h>

#include "platform/console/terminal.h"

namespace quarnel::platform {

bool standard_error_is_terminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace quarnel::platform

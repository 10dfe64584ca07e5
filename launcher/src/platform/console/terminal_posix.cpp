/*
 * Asks isatty about standard error, so a redirected stream gives false.
 */
#include <unistd.h>

#include "platform/console/terminal.h"

namespace quarnel::platform {

bool standard_error_is_terminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace quarnel::platform

#pragma once

namespace quarnel::platform {

// Whether the process's standard error is an interactive terminal (a console on Windows), so a
// line redrawn in place can be shown there.
bool standard_error_is_terminal();

}  // namespace quarnel::platform

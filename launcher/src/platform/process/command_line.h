#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarnel::platform {

// One argument quoted so that the ordinary Windows command-line parsing (CommandLineToArgvW and
// the C runtime) gives it back unchanged: blanks, tabs, double quotes and the backslashes in
// front of them included. An argument that needs none is kept as it is.
std::string quote_windows_argument(std::string_view argument);

// The program followed by every argument, each quoted, separated by one blank.
std::string windows_command_line(std::string_view program,
                                 const std::vector<std::string>& arguments);

}  // namespace quarnel::platform

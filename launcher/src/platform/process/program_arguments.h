#pragma once

#include <string>
#include <vector>

namespace quarnel::platform {

// The program's command-line arguments in UTF-8, the program name first. On Windows they are
// read from the system's wide command line, since `argv` there is in the ANSI code page and
// loses every character it lacks.
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace quarnel::platform

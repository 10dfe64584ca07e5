#pragma once

#include <filesystem>
#include <system_error>

namespace quarnel::platform {

// Gives the file the mode of a program that can be started: on systems with an executable
// permission, execute is added wherever read is allowed (and always for the owner). Where
// programs need no such mode this does nothing.
std::error_code make_executable(const std::filesystem::path& path);

}  // namespace quarnel::platform

#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace quarnel::platform {

// The running program's own path, when the system can tell it.
std::optional<std::filesystem::path> program_path();

// The process environment as name and raw value.
std::map<std::string, std::string> process_environment();

}  // namespace quarnel::platform

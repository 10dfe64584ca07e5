#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::platform {

// The folders searched for a system program, in order: the system's own folders where it has
// any, then each absolute folder of `path_variable`. Never the launcher's folder nor the working
// folder (empty or relative entries), where a stray program of the same name may lie.
std::vector<std::filesystem::path> program_search_folders(std::string_view path_variable);

// The first runnable file for the program `name` (given without folder or extension) in
// program_search_folders, with the PATH of the process environment.
std::optional<std::filesystem::path> find_program(std::string_view name);

}  // namespace quarnel::platform

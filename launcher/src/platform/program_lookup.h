#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::platform {

// The folders searched for a helper program, in order: the folder of the launcher's own
// program file, the system's folders where it has any, then each folder of `path_variable`.
std::vector<std::filesystem::path> program_search_folders(
    const std::filesystem::path& launcher_program, std::string_view path_variable);

// The first runnable file for the program `name` (given without folder or extension) in
// program_search_folders, with the PATH of the process environment.
std::optional<std::filesystem::path> find_program(std::string_view name,
                                                  const std::filesystem::path& launcher_program);

}  // namespace quarnel::platform

/*
 * Finds a program by walking the absolute folders of PATH in order and returning the first regular
 * file that this process may execute. PATH is read again on each lookup, and an unset one counts
 * as empty.
 */
#include <unistd.h>

#include <cstdlib>

#include "platform/process/program_lookup.h"

namespace quarnel::platform {
namespace {

bool is_runnable_file(const std::filesystem::path& path) {
  std::error_code error;
  // A searchable directory passes X_OK too, so the file type is tested first. A missing path gives
  // false here, not an exception.
  return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::vector<std::filesystem::path> program_search_folders(std::string_view path_variable) {
  std::vector<std::filesystem::path> folders;
  while (true) {
    const std::size_t colon = path_variable.find(':');
    // Without a further colon the count is npos, so substr takes the whole rest: "/usr/bin:/bin"
    // gives two entries, the last one just before the break.
    const std::filesystem::path entry(path_variable.substr(0, colon));
    // Empty and relative entries name the working folder or a place below it.
    if (entry.is_absolute()) folders.push_back(entry);
    if (colon == std::string_view::npos) break;
    path_variable.remove_prefix(colon + 1);
  }
  return folders;
}

std::optional<std::filesystem::path> find_program(std::string_view name) {
  const char* path_variable = std::getenv("PATH");
  for (const auto& folder : program_search_folders(path_variable ? path_variable : "")) {
    auto candidate = folder / name;
    if (is_runnable_file(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace quarnel::platform

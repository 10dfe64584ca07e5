/*
 * Reads the program's own path from the /proc/self/exe link and copies the environ array into a
 * map.
 */
#include <unistd.h>

#include "platform/process/program_path.h"

extern char** environ;

namespace quarnel::platform {

std::optional<std::filesystem::path> program_path() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || path.empty()) return std::nullopt;
  return path;
}

std::map<std::string, std::string> process_environment() {
  std::map<std::string, std::string> variables;
  // The array ends with a null pointer, and environ itself can be null once the environment has
  // been cleared.
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    // Only the first equals sign splits, so "A=b=c" gives A the value "b=c". emplace keeps the
    // first of two entries with the same name.
    variables.emplace(text.substr(0, equals), text.substr(equals + 1));
  }
  return variables;
}

}  // namespace quarnel::platform

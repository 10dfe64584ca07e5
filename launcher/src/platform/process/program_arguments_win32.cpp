/*
 * Splits the process's own wide command line and converts each piece, falling back to `argv` when
 * the split fails.
 */
#include <windows.h>
// windows.h first: shellapi.h relies on its types.
#include <shellapi.h>

#include "platform/process/program_arguments.h"
#include "platform/win32_support.h"

namespace quarnel::platform {

std::vector<std::string> program_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) arguments.push_back(from_wide(wide[i]));
  // The pointers and their strings share one block, so this single call comes after the last
  // conversion.
  LocalFree(wide);
  return arguments;
}

}  // namespace quarnel::platform

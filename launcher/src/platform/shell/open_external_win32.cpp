/*
 * Shows a folder by starting explorer.exe from the Windows folder, and opens an address through
 * the shell's handler for it.
 */
#include <windows.h>
// windows.h first: shellapi.h relies on its types.
#include <shellapi.h>

#include "platform/process/command_line.h"
#include "platform/shell/open_external.h"
#include "platform/win32_support.h"

namespace quarnel::platform {

bool open_in_file_manager(const std::filesystem::path& folder) {
  const std::wstring explorer = windows_folder_file(L"explorer.exe");
  if (explorer.empty()) return false;
  // The first word stands for the program's own name, as command lines expect; the folder follows
  // as the only argument.
  const std::string command_line = windows_command_line("explorer", {from_wide(folder.wstring())});
  return start_unwatched(explorer, to_wide(command_line), CREATE_NO_WINDOW);
}

bool open_in_browser(std::string_view address) {
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", to_wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW returns a number in the form of a handle: values above 32 mean success, lower
  // ones are error codes.
  return result > 32;
}

}  // namespace quarnel::platform

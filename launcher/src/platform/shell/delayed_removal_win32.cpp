#include <windows.h>

#include "platform/shell/delayed_removal.h"
#include "platform/win32_support.h"

namespace quarnel::platform {

bool start_delayed_removal(const std::filesystem::path& program,
                           const std::filesystem::path& folder) {
  // del and rmdir take only backslashes as separators.
  std::filesystem::path program_path = program;
  std::filesystem::path folder_path = folder;
  const auto text = cmd_delayed_removal_text(from_wide(program_path.make_preferred().wstring()),
                                             from_wide(folder_path.make_preferred().wstring()));
  const std::wstring interpreter = system_folder_file(L"cmd.exe");
  if (!text || interpreter.empty()) return false;
  // The text follows "/C" unaltered: cmd.exe must see the double quotes around the paths. It
  // works in the system folder, since a folder that is its working folder cannot be removed.
  const std::wstring system_folder = interpreter.substr(0, interpreter.rfind(L'\\'));
  return start_unwatched(interpreter, L"cmd.exe /C " + to_wide(*text), CREATE_NO_WINDOW,
                         system_folder);
}

}  // namespace quarnel::platform

#include <windows.h>

#include "platform/delayed_removal.h"
#include "platform/win32_support.h"

namespace quarnel::platform {

bool start_delayed_removal(const std::filesystem::path& program,
                           const std::filesystem::path& folder) {
  const auto text =
      cmd_delayed_removal_text(from_wide(program.wstring()), from_wide(folder.wstring()));
  const std::wstring interpreter = system_folder_file(L"cmd.exe");
  if (!text || interpreter.empty()) return false;
  // The text follows "/C" unaltered: cmd.exe must see the double quotes around the paths.
  return start_unwatched(interpreter, L"cmd.exe /C " + to_wide(*text), CREATE_NO_WINDOW);
}

}  // namespace quarnel::platform

#include <windows.h>

#include "platform/command_line.h"
#include "platform/relaunch.h"
#include "platform/win32_support.h"

namespace quarnel::platform {

std::error_code relaunch(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment) {
  std::wstring block = environment_block(environment);
  std::wstring command_line =
      to_wide(windows_command_line(from_wide(program.wstring()), arguments));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                      CREATE_UNICODE_ENVIRONMENT, block.data(), nullptr, &startup, &process)) {
    return {static_cast<int>(GetLastError()), std::system_category()};
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return {};
}

}  // namespace quarnel::platform

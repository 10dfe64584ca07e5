/*
 * Starts a program with the given arguments and environment, and either leaves it running or waits
 * for its exit code. Both ways go through one helper that returns an open process handle, which
 * the caller has to close on every path.
 */
#include <windows.h>

#include "platform/command_line.h"
#include "platform/relaunch.h"
#include "platform/win32_support.h"

namespace quarnel::platform {

namespace {

Result<PROCESS_INFORMATION, std::error_code> create(
    const std::filesystem::path& program, const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& environment) {
  std::wstring block = environment_block(environment);
  // CreateProcessW may write into the command line it is given, so this is a modifiable local
  // string rather than a constant.
  std::wstring command_line =
      to_wide(windows_command_line(from_wide(program.wstring()), arguments));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The program is named separately from the command line, so no search for it takes place. The
  // new process inherits no handles and starts in the current working folder.
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE,
                      CREATE_UNICODE_ENVIRONMENT, block.data(), nullptr, &startup, &process)) {
    return fail(std::error_code(static_cast<int>(GetLastError()), std::system_category()));
  }
  // Nobody uses the thread handle, so it is closed here and must not be touched in the returned
  // structure.
  CloseHandle(process.hThread);
  return process;
}

}  // namespace

std::error_code relaunch(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment) {
  const auto process = create(program, arguments, environment);
  if (!process) return process.error();
  // Closing the handle gives up only this reference; the new process keeps running.
  CloseHandle(process->hProcess);
  return {};
}

Result<int, std::error_code> relaunch_and_wait(
    const std::filesystem::path& program, const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& environment) {
  const auto process = create(program, arguments, environment);
  if (!process) return fail(process.error());
  DWORD code = 1;
  const bool ended = WaitForSingleObject(process->hProcess, INFINITE) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(process->hProcess, &code);
  // The error is read before CloseHandle, which could overwrite the thread's last error.
  const std::error_code error =
      ended ? std::error_code()
            : std::error_code(static_cast<int>(GetLastError()), std::system_category());
  CloseHandle(process->hProcess);
  if (!ended) return fail(error);
  // Codes above INT_MAX turn negative: 0xC0000005 comes back as -1073741819.
  return static_cast<int>(code);
}

}  // namespace quarnel::platform

/*
 * Asks the Restart Manager which processes use a file. file_holders opens a session, registers the
 * one path, has processes_of fetch the list and turns each entry into a name and process ID. A
 * failed session, registration or listing gives an empty list, the same answer as for a file
 * nobody holds.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <restartmanager.h>

#include <vector>

#include "platform/files/file_holders.h"
#include "platform/win32_support.h"

namespace quarnel::platform {
namespace {

// The program file's name of a running process; empty when the system will not tell.
std::string program_file_name(DWORD process_id) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
  if (process == nullptr) return {};
  std::wstring path(32768, L'\0');
  DWORD length = static_cast<DWORD>(path.size());
  const BOOL known = QueryFullProcessImageNameW(process, 0, path.data(), &length);
  CloseHandle(process);
  if (!known) return {};
  // On success length counts the characters written without the terminator, so this cuts off the
  // padding.
  path.resize(length);
  return from_wide(std::filesystem::path(path).filename().wstring());
}

std::vector<RM_PROCESS_INFO> processes_of(DWORD session) {
  std::vector<RM_PROCESS_INFO> processes;
  UINT needed = 0;
  UINT count = 0;
  DWORD reasons = 0;
  // With no buffer this call only learns the size: ERROR_MORE_DATA when there are entries,
  // ERROR_SUCCESS when there are none.
  DWORD status = RmGetList(session, &needed, &count, nullptr, &reasons);
  // The list may grow between two calls: ask again with room for what it said.
  for (int round = 0; status == ERROR_MORE_DATA && round < 4; ++round) {
    processes.resize(needed);
    count = needed;
    status = RmGetList(session, &needed, &count, processes.data(), &reasons);
  }
  if (status != ERROR_SUCCESS) return {};
  // The list may have shrunk since the room was made; count is what was filled in.
  processes.resize(count);
  return processes;
}

}  // namespace

std::vector<FileHolder> file_holders(const std::filesystem::path& path) {
  DWORD session = 0;
  WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
  if (RmStartSession(&session, 0, key) != ERROR_SUCCESS) return {};
  std::vector<FileHolder> holders;
  const std::wstring file = path.wstring();
  LPCWSTR files[] = {file.c_str()};
  if (RmRegisterResources(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS) {
    for (const RM_PROCESS_INFO& process : processes_of(session)) {
      const DWORD id = process.Process.dwProcessId;
      std::string name = program_file_name(id);
      // A process that has ended or cannot be opened still gets the Restart Manager's name for it.
      if (name.empty()) name = from_wide(process.strAppName);
      holders.push_back(FileHolder{std::move(name), static_cast<std::uint32_t>(id)});
    }
  }
  RmEndSession(session);
  return holders;
}

}  // namespace quarnel::platform

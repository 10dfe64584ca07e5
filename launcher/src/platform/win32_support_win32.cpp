/*
 * Bridges the program's UTF-8 strings and the wide-character Windows API. The two text conversions
 * carry the rest: environment entries pass through one on the way to the system, and error
 * messages through the other on the way back. Failures show as false, an empty path or a plain
 * numbered message.
 */
#include <windows.h>

#include "platform/encoding/wide_text.h"
#include "platform/win32_support.h"

namespace quarnel::platform {

std::wstring to_wide(std::string_view text) {
  const std::u16string utf16 = utf8_to_utf16(text);
  // A wchar_t holds one UTF-16 unit on Windows, so units are copied one for one and surrogate
  // pairs survive.
  return std::wstring(utf16.begin(), utf16.end());
}

std::string from_wide(std::wstring_view text) {
  return utf16_to_utf8(std::u16string(text.begin(), text.end()));
}

bool start_unwatched(const std::wstring& program, std::wstring command_line,
                     std::uint32_t creation_flags, const std::wstring& working_folder) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, which is why it is a private, mutable copy.
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, creation_flags,
                      nullptr, working_folder.empty() ? nullptr : working_folder.c_str(), &startup,
                      &process)) {
    return false;
  }
  // Closing these handles does not end the started program; it merely gives up the means to wait
  // for it.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

std::wstring environment_block(const std::map<std::string, std::string>& environment) {
  std::wstring block;
  for (const auto& [name, value] : environment) {
    block += to_wide(name + "=" + value);
    block += L'\0';
  }
  block += L'\0';
  return block;
}

std::wstring system_folder_file(std::wstring_view name) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  // A length of MAX_PATH or more is the size needed, and the buffer then holds no usable path.
  if (length == 0 || length >= MAX_PATH) return {};
  return std::wstring(folder, length) + L"\\" + std::wstring(name);
}

std::wstring windows_folder_file(std::wstring_view name) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::wstring(folder, length) + L"\\" + std::wstring(name);
}

std::string windows_error_text(std::uint32_t code) {
  wchar_t* buffer = nullptr;
  // The system allocates the buffer and stores its address through the cast pointer, so LocalFree
  // must release it after the copy.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0 || buffer == nullptr) return "error " + std::to_string(code);
  std::wstring text(buffer, length);
  LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.pop_back();
  }
  return from_wide(text);
}

}  // namespace quarnel::platform

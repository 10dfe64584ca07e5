/*
 * Asks Windows for the running program's path and for the environment block, and turns both into
 * standard types.
 */
#include <windows.h>

#include "platform/process/program_path.h"
#include "platform/win32_support.h"

namespace quarnel::platform {

std::optional<std::filesystem::path> program_path() {
  std::wstring buffer(MAX_PATH, L'\0');
  while (true) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::nullopt;
    // A path that does not fit is cut off and the returned length equals the buffer size, so only
    // a smaller length is a whole path. The buffer doubles from 260 characters; the last try is
    // made with 33280, the first size past the limit below.
    if (length < buffer.size()) {
      buffer.resize(length);
      return std::filesystem::path(buffer);
    }
    if (buffer.size() >= 32768) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
}

std::map<std::string, std::string> process_environment() {
  std::map<std::string, std::string> variables;
  wchar_t* block = GetEnvironmentStringsW();
  if (block == nullptr) return variables;
  // The block is a run of NUL-terminated strings closed by an empty one, so each step skips the
  // text and its NUL.
  for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    const std::string text = from_wide(entry);
    const std::size_t equals = text.find('=');
    // Entries such as "=C:=C:\\" record the working folder of each drive; they are no variables.
    if (equals == std::string::npos || equals == 0) continue;
    variables.emplace(text.substr(0, equals), text.substr(equals + 1));
  }
  FreeEnvironmentStringsW(block);
  return variables;
}

}  // namespace quarnel::platform

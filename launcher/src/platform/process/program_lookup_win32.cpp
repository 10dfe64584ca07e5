/*
 * Finds an .exe by name, looking in the system folder and the Windows folder before the folders of
 * PATH. PATH is read as wide text, converted for splitting, and each entry is converted back to
 * build a folder. The first regular file wins, so a system program takes precedence over one of
 * the same name in PATH.
 */
#include <windows.h>

#include "platform/process/program_lookup.h"
#include "platform/win32_support.h"

namespace quarnel::platform {
namespace {

std::optional<std::filesystem::path> folder_of(const std::wstring& file) {
  // An empty text means there is no file to take a folder from; the caller then leaves that folder
  // out of the list.
  if (file.empty()) return std::nullopt;
  return std::filesystem::path(file).parent_path();
}

std::string path_variable() {
  const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"PATH", value.data(), size);
  // The first call's size counts the terminating NUL, the second call's length does not: a
  // four-character PATH gives 5, then 4. If PATH grew between the calls, the second returns the
  // larger size needed, and the result is empty.
  value.resize(length < size ? length : 0);
  return from_wide(value);
}

}  // namespace

std::vector<std::filesystem::path> program_search_folders(std::string_view path_variable_text) {
  std::vector<std::filesystem::path> folders;
  if (auto system = folder_of(system_folder_file(L"cmd.exe"))) folders.push_back(*system);
  if (auto windows = folder_of(windows_folder_file(L"explorer.exe"))) folders.push_back(*windows);
  while (true) {
    const std::size_t semicolon = path_variable_text.find(';');
    std::string_view entry = path_variable_text.substr(0, semicolon);
    // An entry may be wrapped in double quotes, which are not part of the folder name. The size
    // test keeps a lone quote from counting as both the first and the last character.
    if (entry.size() >= 2 && entry.front() == '"' && entry.back() == '"') {
      entry = entry.substr(1, entry.size() - 2);
    }
    // Empty and relative entries name the working folder or a place below it.
    const std::filesystem::path folder(to_wide(entry));
    if (folder.is_absolute()) folders.push_back(folder);
    if (semicolon == std::string_view::npos) break;
    path_variable_text.remove_prefix(semicolon + 1);
  }
  return folders;
}

std::optional<std::filesystem::path> find_program(std::string_view name) {
  const std::wstring file_name = to_wide(std::string(name) + ".exe");
  for (const auto& folder : program_search_folders(path_variable())) {
    auto candidate = folder / file_name;
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

}  // namespace quarnel::platform

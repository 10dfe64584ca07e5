/*
 * Deletes a tree depth first through two functions that call each other: one lists a folder, the
 * other removes a single entry and first empties it when it is a real folder. The root goes
 * through the same removal as the entries below it. The first error is kept while the rest is
 * still removed.
 */
#include <windows.h>

#include <string>

#include "platform/files/remove_tree.h"

namespace quarnel::platform {
namespace {

void keep_first(std::error_code& first, DWORD error) {
  if (!first) first = std::error_code(static_cast<int>(error), std::system_category());
}

// The first code means the last part of the path is missing, the second a folder on the way to it.
bool is_missing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

void remove_entry(const std::wstring& path, DWORD attributes, std::error_code& first);

// Deletes everything inside a real folder (never a link to one).
void empty_folder(const std::wstring& folder, std::error_code& first) {
  WIN32_FIND_DATAW entry;
  HANDLE listing = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &entry,
                                    FindExSearchNameMatch, nullptr, 0);
  if (listing == INVALID_HANDLE_VALUE) {
    if (!is_missing(GetLastError())) keep_first(first, GetLastError());
    return;
  }
  do {
    const std::wstring name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    remove_entry(folder + L"\\" + name, entry.dwFileAttributes, first);
  } while (FindNextFileW(listing, &entry));
  // The search handle must be closed before the caller removes the folder, which could not fully
  // disappear while it is open.
  FindClose(listing);
}

void remove_entry(const std::wstring& path, DWORD attributes, std::error_code& first) {
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // A symbolic link or junction: the link itself goes, what it points at is never entered.
  const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  // Windows refuses to delete read-only entries. If clearing the attribute fails, the removal
  // below reports the error.
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  }
  if (folder && !link) empty_folder(path, first);
  // A link to a folder carries the directory attribute too, and RemoveDirectoryW then removes just
  // the link.
  const BOOL removed = folder ? RemoveDirectoryW(path.c_str()) : DeleteFileW(path.c_str());
  if (!removed && !is_missing(GetLastError())) keep_first(first, GetLastError());
}

}  // namespace

std::error_code remove_tree(const std::filesystem::path& path) {
  const std::wstring text = path.wstring();
  const DWORD attributes = GetFileAttributesW(text.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (is_missing(error)) return {};
    return {static_cast<int>(error), std::system_category()};
  }
  std::error_code first;
  remove_entry(text, attributes, first);
  return first;
}

}  // namespace quarnel::platform

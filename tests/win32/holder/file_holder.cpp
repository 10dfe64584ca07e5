// A stand-in for a virus scanner or a running game under Wine: opens a file the way such programs
// do, without letting anyone delete or rename it, and keeps it open.
//   file_holder.exe FILE SECONDS [RELEASE_FILE]
// Holds FILE for SECONDS, or until RELEASE_FILE exists when one is named. Writes FILE.held once
// it holds the file, and exits 0 after letting go; 1 when FILE cannot be opened.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

bool exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fputs("usage: file_holder.exe FILE SECONDS [RELEASE_FILE]\n", stderr);
    return 2;
  }
  const std::wstring file = argv[1];
  const long long seconds = std::wcstoll(argv[2], nullptr, 10);
  const std::wstring release = argc > 3 ? argv[3] : L"";
  HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "file_holder: cannot open the file (error %lu)\n", GetLastError());
    return 1;
  }
  const std::wstring marker = file + L".held";
  HANDLE written = CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (written != INVALID_HANDLE_VALUE) {
    DWORD count = 0;
    WriteFile(written, "held\n", 5, &count, nullptr);
    CloseHandle(written);
  }
  const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
  while (GetTickCount64() < until && (release.empty() || !exists(release))) Sleep(50);
  CloseHandle(held);
  return 0;
}

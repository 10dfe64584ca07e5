#include <windows.h>

#include <cstdio>
#include <iostream>

#include "platform/console/console_attach.h"

namespace quarnel::platform {
namespace {

// Whether the caller handed the stream over (a file, a pipe, a console of its own choosing).
bool handed_over(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Points the C stream, and with it the C++ one, at the console.
void reopen_on_console(std::FILE* stream, std::ostream& cpp_stream, DWORD which) {
  std::FILE* reopened = nullptr;
  if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0 || reopened == nullptr) return;
  std::setvbuf(stream, nullptr, _IONBF, 0);
  HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (console != INVALID_HANDLE_VALUE) SetStdHandle(which, console);
  cpp_stream.clear();
}

}  // namespace

ConsoleAttachment::ConsoleAttachment() {
  const bool out = handed_over(STD_OUTPUT_HANDLE);
  const bool err = handed_over(STD_ERROR_HANDLE);
  if (out && err) return;
  // Fails when the starter has no console (Explorer, a shortcut): then nothing changes.
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (!out) reopen_on_console(stdout, std::cout, STD_OUTPUT_HANDLE);
  if (!err) reopen_on_console(stderr, std::cerr, STD_ERROR_HANDLE);
  // The launcher's texts are UTF-8.
  const UINT previous = GetConsoleOutputCP();
  if (previous != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) previous_code_page_ = previous;
}

ConsoleAttachment::~ConsoleAttachment() {
  if (previous_code_page_ != 0) SetConsoleOutputCP(previous_code_page_);
}

}  // namespace quarnel::platform

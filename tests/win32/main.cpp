// The test program's entry. Started with "--print-arguments" it is instead the child of the
// process tests: it writes each argument the system's parser gives back, one per line, as
// hexadecimal UTF-8, so that no byte is lost to the console.
#include <gtest/gtest.h>
#include <windows.h>
// windows.h first: shellapi.h relies on its types.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>

#include "platform/win32_support.h"

namespace {

int print_arguments() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return 3;
  _setmode(_fileno(stdout), _O_BINARY);  // line feeds as written, no carriage returns
  for (int i = 2; i < count; ++i) {
    for (const unsigned char byte : quarnel::platform::from_wide(arguments[i])) {
      std::printf("%02x", byte);
    }
    std::printf("\n");
  }
  LocalFree(arguments);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--print-arguments") == 0) return print_arguments();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

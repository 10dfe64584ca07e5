// The test program's entry. Started with "--print-arguments" it is instead the child of the
// process tests: it writes each argument the system's parser gives back, one per line, as
// hexadecimal UTF-8, so that no byte is lost to the console. Started with "--start-sleeper FILE"
// it starts a copy of itself with "--sleep FILE" as a captured child and waits for it; that
// copy writes its process id to FILE and sleeps for a minute.
#include <gtest/gtest.h>
#include <windows.h>
// windows.h first: shellapi.h relies on its types.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>

#include "platform/process/process.h"
#include "platform/process/program_path.h"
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

int start_sleeper(const char* file) {
  const auto program = quarnel::platform::program_path();
  if (!program) return 3;
  auto child = quarnel::platform::ChildProcess::start(*program, {"--sleep", file},
                                                      quarnel::platform::ChildInput::null_device);
  if (!child) return 4;
  return child->wait() ? 0 : 5;
}

int sleep_a_minute(const char* file) {
  std::FILE* out = std::fopen(file, "w");
  if (out == nullptr) return 3;
  std::fprintf(out, "%lu", GetCurrentProcessId());
  std::fclose(out);
  Sleep(60000);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--print-arguments") == 0) return print_arguments();
  if (argc == 3 && std::strcmp(argv[1], "--start-sleeper") == 0) return start_sleeper(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--sleep") == 0) return sleep_a_minute(argv[2]);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

/*
 * Runs real child processes and checks their arguments, captured streams, exit codes and lifetime.
 * Two tests start this same test program again with a switch that its main() handles before the
 * test framework starts; others run cmd.exe. The last test builds a chain of two children to show
 * that the end of the first also ends the second.
 */
#include "platform/process/process.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>

#include "platform/encoding/wide_text.h"
#include "platform/process/program_path.h"
#include "temp_folder.h"

namespace quarnel::platform {
namespace {

// Spells text as the child does for --print-arguments: two lowercase digits a byte, then a line
// feed. "hi" becomes "6869", and an empty argument is a bare line feed, so it still shows up in
// the comparison. The unsigned byte keeps 0xC3 from turning into a negative index.
std::string hex_line(std::string_view text) {
  static const char digits[] = "0123456789abcdef";
  std::string line;
  for (const unsigned char byte : text) {
    line += digits[byte >> 4];
    line += digits[byte & 15];
  }
  return line + "\n";
}

TEST(Process, TheChildGetsEveryArgumentBackUnchanged) {
  const std::vector<std::string> arguments = {"plain",
                                              "two words",
                                              "",
                                              "say \"hi\"",
                                              "back\\\"slash",
                                              "trailing\\",
                                              "C:\\Program Files\\",
                                              "\\\\server\\share",
                                              "tab\there",
                                              "V\xC3\xB3rmi \xE2\x82\xAC",
                                              "--first-run"};
  // The child prints from its argument 2 on, past the program and this switch, so the expected
  // text is built from the list without the switch.
  std::vector<std::string> with_switch = {"--print-arguments"};
  with_switch.insert(with_switch.end(), arguments.begin(), arguments.end());
  const auto program = program_path();
  ASSERT_TRUE(program);

  const auto outcome = run_process(*program, with_switch, ChildInput::null_device);
  ASSERT_TRUE(outcome) << outcome.error().message();
  EXPECT_EQ(outcome->exit_code, 0);
  std::string expected;
  for (const std::string& argument : arguments) expected += hex_line(argument);
  EXPECT_EQ(outcome->output, expected);
}

TEST(Process, CapturesBothStreamsAndTheExitCodeOfALargeOutput) {
  // The loop variable has a single percent sign because cmd.exe takes the command from its command
  // line; a batch file would need two.
  const auto outcome =
      run_process("C:\\windows\\system32\\cmd.exe",
                  {"/C", "for /L %i in (1,1,3000) do @echo line %i& echo oops 1>&2& exit /b 7"},
                  ChildInput::null_device);
  ASSERT_TRUE(outcome) << outcome.error().message();
  EXPECT_EQ(outcome->exit_code, 7);
  EXPECT_NE(outcome->output.find("line 3000"), std::string::npos);
  EXPECT_NE(outcome->errors.find("oops"), std::string::npos);
}

TEST(Process, AStreamedChildHandsItsOutputToTheSinkInOrder) {
  // Both variables are captured by reference and are declared before the child, so they outlive
  // it.
  std::string streamed;
  std::size_t calls = 0;
  auto child =
      ChildProcess::start("C:\\windows\\system32\\cmd.exe",
                          {"/C", "for /L %i in (1,1,3000) do @echo line %i& echo oops 1>&2"},
                          ChildInput::null_device, [&](std::string_view bytes) {
                            streamed.append(bytes);
                            ++calls;
                          });
  ASSERT_TRUE(child) << child.error().message();
  ASSERT_TRUE(child->wait());
  // With a sink the child keeps no copy of its output, while the error stream is still collected.
  // How the bytes are split into calls is left open; only the joined text is compared.
  EXPECT_EQ(child->output(), "");
  EXPECT_GE(calls, 1u);
  EXPECT_EQ(streamed.substr(0, 8), "line 1\r\n");
  EXPECT_NE(streamed.find("line 2999\r\nline 3000"), std::string::npos);
  EXPECT_NE(child->errors().find("oops"), std::string::npos);
}

// A program that cannot be started gives an error in place of an outcome, not an outcome with some
// exit code.
TEST(Process, AMissingProgramIsTheSystemsReason) {
  const auto outcome =
      run_process("C:\\no\\such\\curl.exe", {"--version"}, ChildInput::null_device);
  ASSERT_FALSE(outcome);
  EXPECT_FALSE(outcome.error().message().empty());
}

TEST(Process, ACapturedChildEndsWithTheProcessThatStartedIt) {
  TempFolder folder;
  const auto id_file = folder.path() / "sleeper-id.txt";
  const auto program = program_path();
  ASSERT_TRUE(program);
  auto starter =
      ChildProcess::start(*program, {"--start-sleeper", id_file.string()}, ChildInput::null_device);
  ASSERT_TRUE(starter) << starter.error().message();
  std::string id;
  // The sleeper's id arrives through a file that may not exist yet; reading it then leaves the id
  // empty and the loop goes round again. 200 rounds of 50 ms allow about ten seconds.
  for (int i = 0; i < 200 && id.empty(); ++i) {
    ASSERT_TRUE(starter->wait_for(std::chrono::milliseconds(50)));
    std::ifstream file(id_file);
    std::getline(file, id);
  }
  ASSERT_FALSE(id.empty()) << starter->errors();
  // Opened while the sleeper still runs: the handle keeps referring to that process after it ends,
  // when the bare id could be given to another. SYNCHRONIZE is all that the wait below needs.
  HANDLE sleeper = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(id)));
  ASSERT_NE(sleeper, nullptr);

  // Ended without any chance to clean up, the starter takes its child with it.
  ASSERT_FALSE(starter->terminate());
  ASSERT_TRUE(starter->wait());
  // Left alone, the sleeper would run for a minute. Ending within these ten seconds therefore
  // means it was ended along with the starter.
  EXPECT_EQ(WaitForSingleObject(sleeper, 10000), WAIT_OBJECT_0);
  CloseHandle(sleeper);
}

}  // namespace
}  // namespace quarnel::platform

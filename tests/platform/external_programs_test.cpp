/*
 * Runs the folder picker and the openers against scripts that stand in for zenity and xdg-open.
 * The fixture puts its tools folder first on PATH, add_tool places a script there, and
 * recorded_arguments reads what the script was called with. All scripts of a test share one
 * args.txt, so it has to be removed before a second call is checked.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform/shell/folder_picker.h"
#include "platform/shell/open_external.h"
#include "temp_folder.h"

namespace quarnel::platform {
namespace {

// Puts stand-ins for the desktop's helper programs first on PATH; each records its arguments,
// one per line, in args.txt beside it.
class ExternalProgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    // Copied into a string, because the pointer from getenv may not survive the setenv below.
    saved_path = path ? path : "";
    ::setenv("PATH", (tools.path().string() + ":" + saved_path).c_str(), 1);
  }
  void TearDown() override { ::setenv("PATH", saved_path.c_str(), 1); }

  // The arguments are recorded before the body runs, so a body such as "exit 1" still leaves a
  // record.
  void add_tool(const std::string& name, const std::string& body) {
    const auto script = tools.write(
        name, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n" + body);
    ::chmod(script.c_str(), 0755);
  }

  // A helper may still be running when the call under test returns, hence the wait for its file.
  std::string recorded_arguments(std::chrono::seconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(tools.path() / "args.txt") &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The shell creates args.txt before printf fills it, so the file's existence alone doesn't
    // mean that its text is there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return tools.read("args.txt");
  }

  TempFolder tools;
  TempFolder work;
  std::string saved_path;
};

// The script's output ends in a newline that must not become part of the path. The slash after the
// start folder makes the dialog open inside it instead of selecting it in its parent.
TEST_F(ExternalProgramsTest, ThePickerStartsInsideTheFolderAndGivesBackTheChoice) {
  add_tool("zenity", "echo '/home/me/Jogos de Vórmi'\n");
  const auto picked = pick_folder(work.path(), "Escolher pasta...");
  ASSERT_TRUE(picked);
  EXPECT_EQ(*picked, std::filesystem::path("/home/me/Jogos de Vórmi"));
  EXPECT_EQ(recorded_arguments(),
            "--file-selection\n--directory\n--title=Escolher pasta...\n--filename=" +
                work.path().string() + "/\n");
}

TEST_F(ExternalProgramsTest, ACancelledPickerGivesNothing) {
  add_tool("zenity", "exit 1\n");
  // The start folder doesn't exist, so no --filename is passed on.
  EXPECT_EQ(pick_folder(work.path() / "missing", "x"), std::nullopt);
  EXPECT_EQ(recorded_arguments(), "--file-selection\n--directory\n--title=x\n");
}

TEST_F(ExternalProgramsTest, TheOpenerGetsTheFolderOrAddressAsOneArgument) {
  add_tool("xdg-open", "");
  ASSERT_TRUE(open_in_file_manager(work.path() / "My Games; rm -rf ~"));
  EXPECT_EQ(recorded_arguments(), (work.path() / "My Games; rm -rf ~").string() + "\n");
  std::filesystem::remove(tools.path() / "args.txt");
  ASSERT_TRUE(open_in_browser("https://example.test/news?a=1&b=2"));
  EXPECT_EQ(recorded_arguments(), "https://example.test/news?a=1&b=2\n");
  // An address that begins with a dash would be taken as an option by the opener, so it is
  // refused.
  EXPECT_FALSE(open_in_browser("--help"));
}

}  // namespace
}  // namespace quarnel::platform

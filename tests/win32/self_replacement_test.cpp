#include <gtest/gtest.h>

#include "platform/process/program_path.h"
#include "selfupdate/relaunch.h"
#include "selfupdate/replace_program.h"
#include "temp_folder.h"

namespace quarnel::platform {
namespace {

TEST(ReplaceProgram, TheNewProgramTakesTheNameAndTheOldOneIsKept) {
  TempFolder root;
  const auto program = root.write("QuarnelLauncher.exe", "old");
  root.write("QuarnelLauncher.new", "new");
  // A backup from an earlier update must not block the swap; it is overwritten by the program
  // being replaced.
  root.write("QuarnelLauncher.old", "older");
  EXPECT_FALSE(replace_program(program, root.path() / "QuarnelLauncher.new",
                               root.path() / "QuarnelLauncher.old"));
  EXPECT_EQ(root.read("QuarnelLauncher.exe"), "new");
  EXPECT_EQ(root.read("QuarnelLauncher.old"), "old");
  EXPECT_FALSE(std::filesystem::exists(root.path() / "QuarnelLauncher.new"));

  // Nothing to put in place: the program is moved back.
  const auto failed = replace_program(program, root.path() / "QuarnelLauncher.new",
                                      root.path() / "QuarnelLauncher.old");
  // The first call used up the .new file, so this one fails only after the program has been moved
  // aside, and "new" must be back under its name.
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->step, ReplaceProgramFailure::Step::put_in_place);
  EXPECT_EQ(root.read("QuarnelLauncher.exe"), "new");
}

TEST(Relaunch, WaitingGivesTheExitCodeOfTheProgram) {
  const auto code = relaunch_and_wait("C:\\windows\\system32\\cmd.exe", {"/C", "exit /b 7"},
                                      process_environment());
  ASSERT_TRUE(code) << code.error().message();
  EXPECT_EQ(*code, 7);
}

}  // namespace
}  // namespace quarnel::platform

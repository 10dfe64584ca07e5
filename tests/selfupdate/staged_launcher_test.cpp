#include "selfupdate/staged_launcher.h"

#include <gtest/gtest.h>

#include "selfupdate/hash/sha256_file.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

struct Stage {
  TempFolder folder;
  std::filesystem::path program = folder.write("QuarnelLauncher.exe", "old program");
  std::string new_program = "new program";

  void stage(const std::string& hash_text) {
    folder.write("QuarnelLauncher.new", new_program);
    folder.write("QuarnelLauncher.new.sha256", hash_text);
  }
  bool exists(const char* name) const { return std::filesystem::exists(folder.path() / name); }
};

TEST(StagedLauncher, PathsBesideTheProgram) {
  EXPECT_EQ(staged_program_path("/g/QuarnelLauncher.exe"), "/g/QuarnelLauncher.new");
  EXPECT_EQ(staged_hash_path("/g/QuarnelLauncher.exe"), "/g/QuarnelLauncher.new.sha256");
  EXPECT_EQ(previous_program_path("/g/QuarnelLauncher.exe"), "/g/QuarnelLauncher.old");
}

TEST(StagedLauncher, UpperCaseHashFollowedByTextIsAccepted) {
  Stage s;
  std::string upper = sha256_hex(s.new_program);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  s.stage("  " + upper + " QuarnelLauncher.new\n");
  EXPECT_EQ(verify_staged(s.program), sha256_hex(s.new_program));
  s.folder.write("QuarnelLauncher.old", "from an earlier replacement");
  EXPECT_TRUE(std::holds_alternative<staged::InPlace>(apply_staged(s.program)));
  EXPECT_EQ(s.folder.read("QuarnelLauncher.exe"), "new program");
  EXPECT_EQ(s.folder.read("QuarnelLauncher.old"), "old program");
  EXPECT_FALSE(s.exists("QuarnelLauncher.new"));
  EXPECT_FALSE(s.exists("QuarnelLauncher.new.sha256"));
}

TEST(StagedLauncher, InvalidStagesAreRemoved) {
  const std::string digest = sha256_hex("new program");
  for (const std::string& hash_text :
       {digest.substr(1), digest.substr(0, 63) + "g", std::string(64, 'a'), std::string()}) {
    Stage s;
    s.stage(hash_text);
    EXPECT_FALSE(verify_staged(s.program));
    EXPECT_TRUE(std::holds_alternative<staged::Refused>(apply_staged(s.program))) << hash_text;
    EXPECT_FALSE(s.exists("QuarnelLauncher.new"));
    EXPECT_FALSE(s.exists("QuarnelLauncher.new.sha256"));
    EXPECT_EQ(s.folder.read("QuarnelLauncher.exe"), "old program");
  }
  Stage program_only;
  program_only.folder.write("QuarnelLauncher.new", "x");
  EXPECT_TRUE(std::holds_alternative<staged::Refused>(apply_staged(program_only.program)));
  EXPECT_FALSE(program_only.exists("QuarnelLauncher.new"));
}

TEST(StagedLauncher, NothingStagedLeavesAnOldProgramAlone) {
  Stage s;
  s.folder.write("QuarnelLauncher.old", "previous");
  EXPECT_TRUE(std::holds_alternative<staged::NothingStaged>(apply_staged(s.program)));
  EXPECT_TRUE(s.exists("QuarnelLauncher.old"));
}

TEST(StagedLauncher, ProgramThatCannotBeMovedAsideKeepsTheStage) {
  Stage s;
  s.stage(sha256_hex(s.new_program));
  // A non-empty folder named like the previous program cannot be replaced by the rename.
  s.folder.write("QuarnelLauncher.old/keep", "x");
  const auto outcome = apply_staged(s.program);
  ASSERT_TRUE(std::holds_alternative<staged::Failed>(outcome));
  EXPECT_TRUE(
      std::get<staged::Failed>(outcome).message.starts_with("cannot move the running program: "));
  EXPECT_TRUE(s.exists("QuarnelLauncher.new"));
  EXPECT_TRUE(s.exists("QuarnelLauncher.new.sha256"));
  EXPECT_EQ(s.folder.read("QuarnelLauncher.exe"), "old program");
}

}  // namespace
}  // namespace quarnel

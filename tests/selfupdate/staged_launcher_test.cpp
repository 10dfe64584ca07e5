/*
 * Drives the replacement of the launcher by a staged new version, with real files in a temporary
 * folder. A stage is a .new program and a .new.sha256 text beside the .exe; applying it checks the
 * hash, moves the running program to .old and puts the new one in its place. The tests lay out the
 * files of one situation, run the verification, the replacement or the repair, and judge by the
 * outcome and by the files that remain. Where a test covers both repair and replacement, the
 * repair runs first.
 */
#include "selfupdate/staged_launcher.h"

#include <gtest/gtest.h>

#include <map>

#include "sha256/sha256_file.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

// A temporary folder with an old program installed. Nothing is staged until stage() is called, so
// a test can also write half a stage by hand.
struct Stage {
  TempFolder folder;
  // Uses folder in its initializer, so it has to stay declared below it: members are initialized
  // in the order of their declaration.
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

// The hash text is read leniently: blanks in front, upper-case digits and a file name behind the
// digest are accepted. verify_staged still returns the digest in lower case.
TEST(StagedLauncher, UpperCaseHashFollowedByTextIsAccepted) {
  Stage s;
  std::string upper = sha256_hex(s.new_program);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  s.stage("  " + upper + " QuarnelLauncher.new\n");
  EXPECT_EQ(verify_staged(s.program), sha256_hex(s.new_program));
  // The name the running program is moved to is already taken here; the earlier file has to give
  // way to "old program".
  s.folder.write("QuarnelLauncher.old", "from an earlier replacement");
  EXPECT_TRUE(std::holds_alternative<staged::InPlace>(apply_staged(s.program)));
  EXPECT_EQ(s.folder.read("QuarnelLauncher.exe"), "new program");
  EXPECT_EQ(s.folder.read("QuarnelLauncher.old"), "old program");
  EXPECT_FALSE(s.exists("QuarnelLauncher.new"));
  EXPECT_FALSE(s.exists("QuarnelLauncher.new.sha256"));
}

TEST(StagedLauncher, InvalidStagesAreRemoved) {
  const std::string digest = sha256_hex("new program");
  // In order: 63 digits, 64 characters of which the last is no hex digit, a well-formed digest of
  // other content, and no digest at all.
  for (const std::string& hash_text :
       {digest.substr(1), digest.substr(0, 63) + "g", std::string(64, 'a'), std::string()}) {
    Stage s;
    s.stage(hash_text);
    // Verifying must leave the stage in the folder: the call after it still has to find something
    // to refuse.
    EXPECT_FALSE(verify_staged(s.program));
    EXPECT_TRUE(std::holds_alternative<staged::Refused>(apply_staged(s.program))) << hash_text;
    EXPECT_FALSE(s.exists("QuarnelLauncher.new"));
    EXPECT_FALSE(s.exists("QuarnelLauncher.new.sha256"));
    EXPECT_EQ(s.folder.read("QuarnelLauncher.exe"), "old program");
  }
  // A program without its hash file is refused and removed too, not reported as nothing staged.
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
  // The stage itself is valid, so the failure below comes from moving the program and not from the
  // hash.
  s.stage(sha256_hex(s.new_program));
  // A non-empty folder named like the previous program cannot be replaced by the rename.
  s.folder.write("QuarnelLauncher.old/keep", "x");
  const auto outcome = apply_staged(s.program);
  ASSERT_TRUE(std::holds_alternative<staged::Failed>(outcome));
  EXPECT_TRUE(
      std::get<staged::Failed>(outcome).message.starts_with("cannot move the running program: "));
  // A failed move says nothing against the stage, so both files stay for another attempt.
  EXPECT_TRUE(s.exists("QuarnelLauncher.new"));
  EXPECT_TRUE(s.exists("QuarnelLauncher.new.sha256"));
  EXPECT_EQ(s.folder.read("QuarnelLauncher.exe"), "old program");
}

// The states a replacement leaves when it is killed after each of its steps, and what the next
// start makes of them: the program path ends up holding a whole program every time.
TEST(StagedLauncher, EveryStateOfAKilledReplacementIsRepairedByTheNextStart) {
  const std::string hash = sha256_hex("new program") + "\n";
  const struct {
    const char* state;
    std::map<std::string, std::string> files;
    Repair repair;
    std::size_t applied;  // the ApplyOutcome that follows: 0 nothing, 1 refused, 2 in place
  } cases[] = {
      {"the previous program kept by a second name",
       {{"QuarnelLauncher.exe", "old program"},
        {"QuarnelLauncher.old", "old program"},
        {"QuarnelLauncher.new", "new program"},
        {"QuarnelLauncher.new.sha256", hash}},
       Repair::Intact,
       2},
      {"the new program in place, its hash left",
       {{"QuarnelLauncher.exe", "new program"},
        {"QuarnelLauncher.old", "old program"},
        {"QuarnelLauncher.new.sha256", hash}},
       Repair::Intact,
       1},
      {"the program moved aside, the new one not yet in place",
       {{"QuarnelLauncher.old", "old program"},
        {"QuarnelLauncher.new", "new program"},
        {"QuarnelLauncher.new.sha256", hash}},
       Repair::NewInPlace,
       0},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    const auto program = folder.path() / "QuarnelLauncher.exe";
    for (const auto& [name, content] : c.files) folder.write(name, content);
    // The repair comes first because it decides what is left to apply. In the third state it uses
    // up the stage, so nothing is staged afterwards; in the second the new program is already in
    // place, and the hash left alone is refused and removed.
    EXPECT_EQ(repair_interrupted_replacement(program), c.repair) << c.state;
    // index() is the position within the variant, so the expected numbers depend on the order of
    // its alternatives.
    EXPECT_EQ(apply_staged(program).index(), c.applied) << c.state;
    EXPECT_EQ(folder.read("QuarnelLauncher.exe"), "new program") << c.state;
    EXPECT_EQ(folder.read("QuarnelLauncher.old"), "old program") << c.state;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "QuarnelLauncher.new")) << c.state;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "QuarnelLauncher.new.sha256")) << c.state;
  }
}

TEST(StagedLauncher, AMissingProgramWithoutAValidNewOneGetsThePreviousBack) {
  Stage s;
  std::filesystem::rename(s.program, s.folder.path() / "QuarnelLauncher.old");
  // The hash belongs to other content, so the new program cannot fill the gap and the repair has
  // to fall back on .old.
  s.stage(sha256_hex("something else"));
  EXPECT_EQ(repair_interrupted_replacement(s.program), Repair::PreviousBack);
  EXPECT_EQ(s.folder.read("QuarnelLauncher.exe"), "old program");
  EXPECT_FALSE(s.exists("QuarnelLauncher.old"));

  // With no program, no .old and no stage there is nothing to repair from, which counts as Intact
  // too.
  TempFolder empty;
  EXPECT_EQ(repair_interrupted_replacement(empty.path() / "QuarnelLauncher.exe"), Repair::Intact);
}

// Just the .old ending is turned into .exe; a path that ends in .exe or has no ending comes back
// unchanged.
TEST(StagedLauncher, AStartUnderThePreviousNameLooksAfterTheProgram) {
  EXPECT_EQ(program_named_by("/g/QuarnelLauncher.old"), "/g/QuarnelLauncher.exe");
  EXPECT_EQ(program_named_by("/g/QuarnelLauncher.exe"), "/g/QuarnelLauncher.exe");
  EXPECT_EQ(program_named_by("/g/quarnel-launcher"), "/g/quarnel-launcher");
}

}  // namespace
}  // namespace quarnel

/*
 * Checks replacing a file through a temporary sibling, and reading a file's text, on real files in
 * a temporary folder. A replacement first writes the sibling and then renames it over the target.
 * The tests block each of these steps in turn and check that the reported step is right and that
 * what stood at the target survives.
 */
#include "platform/files/atomic_file.h"

#include <gtest/gtest.h>

#include "common/file_text.h"
#include "result_matchers.h"
#include "temp_folder.h"

namespace quarnel::platform {
namespace {

using testing::IsOk;

// The sibling's name swaps the extension for .tmp and does not append it, so state.json and a
// state.txt beside it would share state.tmp.
TEST(ReplaceFileAtomically, WritesThroughTmpSiblingAndReplaces) {
  TempFolder folder;
  const auto target = folder.path() / "state.json";
  ASSERT_THAT(replace_file_atomically(target, "old"), IsOk());
  ASSERT_THAT(replace_file_atomically(target, "new"), IsOk());
  EXPECT_EQ(read_file_text(target).value(), "new");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "state.tmp"));
  EXPECT_EQ(temporary_sibling(folder.path() / "hashcache.txt"), folder.path() / "hashcache.tmp");
}

// The leftover is longer than the new text, so reading back exactly "{}" also shows that no old
// bytes remain behind it.
TEST(ReplaceFileAtomically, LeftoverTmpIsOverwritten) {
  TempFolder folder;
  folder.write("state.tmp", "half a file from a crash");
  ASSERT_THAT(replace_file_atomically(folder.path() / "state.json", "{}"), IsOk());
  EXPECT_EQ(read_file_text(folder.path() / "state.json").value(), "{}");
}

TEST(ReplaceFileAtomically, FailedRenameKeepsThePreviousFile) {
  TempFolder folder;
  const auto target = folder.path() / "owned.json";
  ASSERT_THAT(replace_file_atomically(target, "previous"), IsOk());
  // A folder squatting on the temporary name makes the write step fail.
  std::filesystem::create_directory(folder.path() / "owned.tmp");
  // With a file inside, the folder can't be removed by a plain remove either.
  folder.write("owned.tmp/x", "");
  const auto result = replace_file_atomically(target, "next");
  ASSERT_THAT(result, ::testing::Not(IsOk()));
  EXPECT_EQ(result.error().step, ReplaceFailure::Step::write);
  EXPECT_EQ(read_file_text(target).value(), "previous");
}

// Writing state.tmp works here; it is the rename that the system refuses, as a file can't replace
// a folder.
TEST(ReplaceFileAtomically, RenameOntoAFolderFailsAndLeavesIt) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "state.json");
  folder.write("state.json/keep", "mine");
  const auto result = replace_file_atomically(folder.path() / "state.json", "x");
  ASSERT_THAT(result, ::testing::Not(IsOk()));
  EXPECT_EQ(result.error().step, ReplaceFailure::Step::rename);
  EXPECT_EQ(read_file_text(folder.path() / "state.json" / "keep").value(), "mine");
}

TEST(ReadFileText, ReportsTheSystemReason) {
  TempFolder folder;
  const auto missing = read_file_text(folder.path() / "nope");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);
  // On POSIX systems a folder can be opened for reading and fails only when read, so an error at
  // that later point has to be reported too.
  const auto folder_read = read_file_text(folder.path());
  ASSERT_FALSE(folder_read);
  EXPECT_EQ(folder_read.error(), std::errc::is_a_directory);
}

}  // namespace
}  // namespace quarnel::platform

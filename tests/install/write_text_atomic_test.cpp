/*
 * Checks that write_text_atomic puts the new text in a neighbour of the target with the extension
 * .tmp and then renames it over the target. Failures are provoked by putting a folder where one of
 * the two files belongs, and the start of the error text tells which step failed. The last test
 * replaces a file while a second thread keeps reading it.
 */
#include "install/write_text_atomic.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "common/file_text.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

TEST(WriteTextAtomic, OverwritesALeftoverTemporaryFile) {
  TempFolder folder;
  folder.write("state.tmp", "half a file from a crash");
  folder.write("state.json", "old");
  ASSERT_TRUE(write_text_atomic(folder.path() / "state.json", "new"));
  EXPECT_EQ(folder.read("state.json"), "new");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "state.tmp"));
}

TEST(WriteTextAtomic, FailedWriteIsADiskErrorAndLeavesTheOldFile) {
  TempFolder folder;
  folder.write("state.json", "old");
  // The slash makes state.tmp a folder, so the temporary file cannot be opened and the target is
  // not touched.
  folder.write("state.tmp/in-the-way", "");
  const auto result = write_text_atomic(folder.path() / "state.json", "new");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, UpdateError::Kind::Disk);
  EXPECT_EQ(result.error().text.rfind("write: ", 0), 0u) << result.error().text;
  EXPECT_EQ(folder.read("state.json"), "old");
}

TEST(WriteTextAtomic, FailedRenameIsADiskErrorAndLeavesThePreviousEntry) {
  TempFolder folder;
  // journal.json becomes a folder with a file in it, which a rename cannot replace. The write
  // before it succeeds, so journal.tmp stays behind with the new text.
  folder.write("journal.json/mine", "kept");
  const auto result = write_text_atomic(folder.path() / "journal.json", "new");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, UpdateError::Kind::Disk);
  EXPECT_EQ(result.error().text.rfind("rename: ", 0), 0u) << result.error().text;
  EXPECT_EQ(folder.read("journal.json/mine"), "kept");
  EXPECT_EQ(folder.read("journal.tmp"), "new");
}

// The old file is replaced by one rename and never deleted first: a reader running alongside
// always finds either the old or the new text, never no file.
TEST(WriteTextAtomic, TheTargetNeverDisappearsWhileBeingReplaced) {
  TempFolder folder;
  const auto target = folder.path() / "state.json";
  ASSERT_TRUE(write_text_atomic(target, "A"));
  std::atomic<bool> done = false;
  std::atomic<int> missing = 0;
  std::thread reader([&] {
    while (!done) {
      const auto text = read_file_text(target);
      // A half-written text counts as a miss too, not just a file that cannot be read.
      if (!text || (*text != "A" && *text != "B")) ++missing;
    }
  });
  // Round 0 writes B over the first A and round 1 writes A again, so each round changes the text.
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(write_text_atomic(target, i % 2 ? "A" : "B"));
  done = true;
  reader.join();
  EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace quarnel

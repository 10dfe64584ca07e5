/*
 * Checks the size and modification time read by read_file_times, and the kind of entry reported by
 * examine_entry. set_modified gives files exact times, so that the results can be compared to the
 * nanosecond.
 */
#include "platform/files/file_times.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_folder.h"

namespace quarnel::platform {
namespace {

// Sets the access time to the same value. A failed assertion only leaves this helper; the calling
// test goes on.
void set_modified(const std::filesystem::path& path, time_t seconds, long nanoseconds) {
  const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FileTimes, SizeAndNanosecondsSince1970) {
  TempFolder folder;
  const auto path = folder.write("a.pack", "12345");
  set_modified(path, 1700000000, 123456789);
  const auto stamp = read_file_times(path);
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->size, 5u);
  // 1700000000 seconds times 1000000000, plus 123456789.
  EXPECT_TRUE(stamp->modified == Nanoseconds{1700000000123456789ull});
}

TEST(FileTimes, ExactlyTheEpochIsTimeZeroAndBeforeItHasNoStamp) {
  TempFolder folder;
  const auto path = folder.write("a.pack", "");
  set_modified(path, 0, 0);
  const auto at_epoch = read_file_times(path);
  ASSERT_TRUE(at_epoch);
  // Zero is a valid time, so a missing stamp shows only in the empty result, not in the value.
  EXPECT_TRUE(at_epoch->modified == 0);
  // Nanoseconds count forward from the second, so -1 and 999999999 make one nanosecond before
  // 1970.
  set_modified(path, -1, 999999999);
  EXPECT_FALSE(read_file_times(path));
  EXPECT_FALSE(read_file_times(folder.path() / "missing"));
}

// One look at the path itself: a link, even to a regular file, is "other", never followed.
TEST(FileTimes, ExamineEntryTellsWhatStandsAtThePathItself) {
  TempFolder folder;
  const auto file = folder.write("a.pack", "12345");
  set_modified(file, 1700000000, 5);
  std::filesystem::create_directory(folder.path() / "Data");
  std::filesystem::create_symlink(file, folder.path() / "link.pack");
  // Opening a pipe for reading normally waits for a writer, so an examination that opened its path
  // could hang here.
  ASSERT_EQ(::mkfifo((folder.path() / "pipe.pack").c_str(), 0600), 0);

  const EntryInfo regular = examine_entry(file);
  EXPECT_EQ(regular.kind, EntryKind::regular);
  EXPECT_EQ(regular.times, read_file_times(file));
  const struct {
    const char* name;
    EntryKind kind;
  } others[] = {{"missing", EntryKind::missing},
                {"Data", EntryKind::folder},
                {"link.pack", EntryKind::other},
                {"pipe.pack", EntryKind::other}};
  for (const auto& other : others) {
    const EntryInfo found = examine_entry(folder.path() / other.name);
    EXPECT_EQ(found.kind, other.kind) << other.name;
    // Only a regular file carries times; the folder, link and pipe exist but have none.
    EXPECT_FALSE(found.times) << other.name;
  }
}

}  // namespace
}  // namespace quarnel::platform

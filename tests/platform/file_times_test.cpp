#include "platform/file_times.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_folder.h"

namespace quarnel::platform {
namespace {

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
  EXPECT_TRUE(stamp->modified == Nanoseconds{1700000000123456789ull});
}

TEST(FileTimes, ExactlyTheEpochIsTimeZeroAndBeforeItHasNoStamp) {
  TempFolder folder;
  const auto path = folder.write("a.pack", "");
  set_modified(path, 0, 0);
  const auto at_epoch = read_file_times(path);
  ASSERT_TRUE(at_epoch);
  EXPECT_TRUE(at_epoch->modified == 0);
  set_modified(path, -1, 999999999);
  EXPECT_FALSE(read_file_times(path));
  EXPECT_FALSE(read_file_times(folder.path() / "missing"));
}

}  // namespace
}  // namespace quarnel::platform

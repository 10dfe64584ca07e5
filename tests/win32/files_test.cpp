/*
 * Runs the file, lock and random-byte helpers against real Windows files, mostly in a fresh
 * temporary folder for each test. Two kinds of result appear: calls that return a value are true
 * on success, while calls that return only an error are false on success, which is why many
 * successful steps sit in a FALSE check.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/files/disk_space.h"
#include "platform/files/file_reader.h"
#include "platform/files/file_sync.h"
#include "platform/files/file_times.h"
#include "platform/files/folder_lock.h"
#include "platform/files/positional_file.h"
#include "platform/files/remove_tree.h"
#include "platform/process/random_bytes.h"
#include "temp_folder.h"

namespace quarnel::platform {
namespace {

TEST(PositionalFile, WritesAndReadsAtOffsetsAndResizes) {
  TempFolder root;
  const auto path = root.path() / "assembly.part";
  auto file = PositionalFile::open(path);
  ASSERT_TRUE(file) << file.error().message();
  // Writing at 6 first leaves a gap that the second write fills, so the order of writes does not
  // matter and the file ends up 11 bytes long.
  ASSERT_FALSE(file->write_at(6, "world", 5));
  ASSERT_FALSE(file->write_at(0, "hello ", 6));
  char buffer[16] = {};
  // Only 8 bytes follow offset 3, so the read comes back short of the 16 asked for without being
  // an error.
  auto got = file->read_at(3, buffer, sizeof buffer);
  ASSERT_TRUE(got);
  EXPECT_EQ(std::string(buffer, *got), "lo world");
  // Offset 11 is exactly the end: a successful read of zero bytes.
  EXPECT_EQ(file->read_at(11, buffer, 4).value(), 0u);
  ASSERT_FALSE(file->resize(5));
  EXPECT_EQ(file->size().value(), 5u);
  ASSERT_FALSE(file->close());
  EXPECT_EQ(root.read("assembly.part"), "hello");
  // Opening again keeps the content.
  auto again = PositionalFile::open(path);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->size().value(), 5u);
}

TEST(RemoveTree, RemovesNestedAndReadOnlyFilesAndAMissingPathIsNoFailure) {
  TempFolder root;
  const auto locked = root.write("tree/a/b/locked.pack", "x");
  root.write("tree/top.exe", "x");
  // Windows refuses a plain delete of a read-only file, so the removal has to deal with the
  // attribute.
  ASSERT_TRUE(SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(remove_tree(root.path() / "tree"));
  EXPECT_FALSE(std::filesystem::exists(root.path() / "tree"));
  EXPECT_FALSE(remove_tree(root.path() / "tree"));
}

TEST(RemoveTree, ALinkInsideIsRemovedWithoutEnteringIt) {
  TempFolder root;
  root.write("outside/keep.txt", "mine");
  std::filesystem::create_directories(root.path() / "tree");
  const auto link = root.path() / "tree" / "link";
  // Making a link can need a right the user lacks, which says nothing about remove_tree, so the
  // test is skipped then.
  if (!CreateSymbolicLinkW(link.c_str(), (root.path() / "outside").c_str(),
                           SYMBOLIC_LINK_FLAG_DIRECTORY)) {
    GTEST_SKIP() << "this system makes no folder links for the test user";
  }
  EXPECT_FALSE(remove_tree(root.path() / "tree"));
  EXPECT_FALSE(std::filesystem::exists(root.path() / "tree"));
  // Following the link would have deleted this file.
  EXPECT_EQ(root.read("outside/keep.txt"), "mine");
}

TEST(FileTimes, ReadsSizeAndLastWriteTimeInNanosecondsSince1970) {
  TempFolder root;
  const auto file = root.write("f.bin", std::string(1234, 'x'));
  HANDLE handle = CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  // 2021-01-01 00:00:00.1234567 UTC in 100-nanosecond intervals since 1601.
  const std::uint64_t stamp = 116444736000000000ull + 16094592000000000ull + 1234567;
  // FILETIME holds the low and the high 32 bits separately; the first cast cuts off the upper
  // half.
  FILETIME written{static_cast<DWORD>(stamp), static_cast<DWORD>(stamp >> 32)};
  ASSERT_TRUE(SetFileTime(handle, nullptr, nullptr, &written));
  CloseHandle(handle);

  const auto times = read_file_times(file);
  ASSERT_TRUE(times);
  EXPECT_EQ(times->size, 1234u);
  EXPECT_EQ(times->modified, static_cast<Nanoseconds>(1609459200) * 1000000000u + 123456700u);
  EXPECT_EQ(read_file_times(root.path() / "missing"), std::nullopt);
}

TEST(DiskSpace, TheVolumeOfAFolderHasSomeFreeSpace) {
  TempFolder root;
  const auto free = free_disk_space(root.path());
  ASSERT_TRUE(free);
  EXPECT_GT(*free, 0u);
  // Relies on the machine having no drive Q.
  EXPECT_EQ(free_disk_space("Q:\\no\\such\\volume"), std::nullopt);
}

TEST(RandomBytes, TheSystemSourceFillsTheWholeBuffer) {
  std::array<std::uint8_t, 48> first{};
  std::array<std::uint8_t, 48> second{};
  ASSERT_TRUE(fill_random_bytes(first));
  ASSERT_TRUE(fill_random_bytes(second));
  EXPECT_NE(first, second);
  // The arrays start as zeros, so a source that filled only the front would leave these last 16
  // bytes at zero.
  EXPECT_NE(std::vector<std::uint8_t>(first.end() - 16, first.end()),
            std::vector<std::uint8_t>(16));
}

TEST(FolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  TempFolder root;
  auto first = FolderLock::try_acquire(root.path(), "update.lock");
  ASSERT_TRUE(first) << first.error().message();
  const auto second = FolderLock::try_acquire(root.path(), "update.lock");
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), std::errc::resource_unavailable_try_again);
  // The attempt fails because the folder is missing, and assigning its error destroys the lock
  // that first was holding.
  first = FolderLock::try_acquire(root.path() / "missing", "update.lock");
  ASSERT_FALSE(first);  // the earlier lock is dropped with the value it replaced
  // This lock is a temporary and is released at the end of the statement.
  EXPECT_TRUE(FolderLock::try_acquire(root.path(), "update.lock"));
}

TEST(FileReader, ReadsAFileAndRefusesAFolder) {
  TempFolder root;
  auto reader = FileReader::open_regular(root.write("f.bin", "abcdef"));
  ASSERT_TRUE(reader);
  ASSERT_FALSE(reader->seek(2));
  char buffer[16];
  // From offset 2 only 4 bytes are left, so the count returned, not the buffer size, bounds the
  // string.
  const auto read = reader->read(buffer, sizeof buffer);
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(buffer, *read), "cdef");
  std::filesystem::create_directories(root.path() / "folder");
  EXPECT_FALSE(FileReader::open_regular(root.path() / "folder"));
}

TEST(FileSync, FlushesAFileAndReportsAMissingOne) {
  TempFolder root;
  EXPECT_FALSE(sync_file(root.write("f.bin", "x")));
  // True here means an error came back.
  EXPECT_TRUE(sync_file(root.path() / "missing"));
  EXPECT_FALSE(sync_folder(root.path()));
}

}  // namespace
}  // namespace quarnel::platform

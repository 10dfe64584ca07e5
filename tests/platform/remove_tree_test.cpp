/*
 * Checks that removing a tree deletes links as links and leaves what they point at alone. Each
 * test builds real files and links in a temporary folder, calls remove_tree and looks at what is
 * left. The call returns an error code, so EXPECT_FALSE means that it succeeded.
 */
#include "platform/files/remove_tree.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

TEST(RemoveTree, RemovesLinksInsideWithoutFollowingThem) {
  TempFolder temp;
  temp.write("outside/precious.bin", "must survive");
  temp.write("outside/sub/also.bin", "must survive too");
  const fs::path stage = temp.path() / "stage";
  temp.write("stage/abc.chunks/c0", "piece");
  temp.write("stage/deep/er/file", "x");
  fs::create_directory_symlink(temp.path() / "outside", stage / "link-to-folder");
  fs::create_directory_symlink(temp.path() / "outside", stage / "deep" / "er" / "link");
  fs::create_symlink(temp.path() / "outside" / "precious.bin", stage / "link-to-file");
  fs::create_symlink(temp.path() / "nowhere", stage / "dangling");

  EXPECT_FALSE(platform::remove_tree(stage));
  // symlink_status looks at the path itself. A plain exists() follows links and would call a
  // dangling link gone while it is still there.
  EXPECT_FALSE(fs::exists(fs::symlink_status(stage)));
  EXPECT_EQ(temp.read("outside/precious.bin"), "must survive");
  EXPECT_EQ(temp.read("outside/sub/also.bin"), "must survive too");
}

TEST(RemoveTree, ALinkGivenAsThePathIsRemovedItself) {
  TempFolder temp;
  temp.write("outside/precious.bin", "must survive");
  fs::create_directory_symlink(temp.path() / "outside", temp.path() / "backup");
  EXPECT_FALSE(platform::remove_tree(temp.path() / "backup"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(temp.path() / "backup")));
  EXPECT_EQ(temp.read("outside/precious.bin"), "must survive");
}

TEST(RemoveTree, APlainFileOrNothingAtAll) {
  TempFolder temp;
  const auto file = temp.write("a.part", "x");
  EXPECT_FALSE(platform::remove_tree(file));
  EXPECT_FALSE(fs::exists(file));
  // A path that is already missing counts as removed.
  EXPECT_FALSE(platform::remove_tree(temp.path() / "missing"));
  temp.write("a-file", "");
  // Here a parent is a plain file, so the path cannot be looked up at all. That is reported as an
  // error and not taken for a missing path.
  EXPECT_TRUE(platform::remove_tree(temp.path() / "a-file" / "below"));
}

}  // namespace
}  // namespace quarnel

/*
 * Tests the clean-up after an update, which deletes files that the previous record names and the
 * new list does not. Each test but the last writes a record with write_owned, lays out the folder
 * and calls remove_unlisted with a new list. The returned paths are those really deleted, and the
 * record is replaced by the paths of the new list. Names in use, folders, links and paths outside
 * the layout stay, even if the old record names them.
 */
#include "install/remove_unlisted.h"

#include <gtest/gtest.h>

#include "install/owned_list.h"
#include "install_fixture.h"
#include "result_matchers.h"

namespace quarnel {
namespace {

using testing::IsOk;

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

// Digests and sizes stay empty because the removal goes by paths alone.
NativePayload list_of(const Paths& paths, std::string game = "Game.exe",
                      std::optional<std::string> launcher = std::nullopt) {
  NativePayload native;
  native.game = std::move(game);
  native.launcher = std::move(launcher);
  for (const std::string& path : paths) native.files.push_back(FileEntry{path, {}, {}, {}, 0});
  return native;
}

// The launcher lies outside the client folder, yet a file of the same name inside it is protected
// too, as the test of protected names shows.
const fs::path kLauncher = "/somewhere/Quarnel-Launcher.exe";

TEST(RemoveUnlisted, DeletesWhatOnlyTheOldRecordNamesAndWritesTheNewRecord) {
  ClientFolder client;
  client.put("a.pack", "a");
  client.put("b.pack", "b");
  client.put("c.pack", "c");
  client.put("mine.pack", "the user's own file");
  ASSERT_THAT(write_owned(client.data(), {"a.pack", "b.pack"}), IsOk());
  const Paths removed =
      remove_unlisted(client.config(), kLauncher, list_of({"a.pack", "c.pack", "Game.exe"}));
  // mine.pack is on neither list and stays: being unlisted is not enough, the old record has to
  // name a file before it is deleted.
  EXPECT_EQ(removed, Paths{"b.pack"});
  EXPECT_FALSE(client.has("b.pack"));
  EXPECT_TRUE(client.has("a.pack"));
  EXPECT_TRUE(client.has("mine.pack"));
  // The new record follows the list, not the disk: Game.exe is in it although the test never
  // created that file.
  EXPECT_EQ(read_owned(client.data()), (Paths{"a.pack", "c.pack", "Game.exe"}));
}

TEST(RemoveUnlisted, ProtectedNamesAreNeverDeletedWhateverTheirCase) {
  ClientFolder client;
  // Each name differs only in case from one in use: A.PACK from a listed file,
  // quarnel-launcher.EXE from the running launcher, and the other two from the game and launcher
  // named by the list. Where file names ignore case these are the same files, so an exact
  // comparison would delete them.
  const Paths protected_names{"A.PACK", "quarnel-launcher.EXE", "old-game.exe", "UPDATER.exe"};
  for (const std::string& name : protected_names) client.put(name, "keep");
  ASSERT_THAT(write_owned(client.data(), protected_names), IsOk());
  const NativePayload native = list_of({"a.pack", "Old-Game.exe", "updater.exe"}, "OLD-GAME.EXE",
                                       std::string("Updater.exe"));
  EXPECT_EQ(remove_unlisted(client.config(), kLauncher, native), Paths{});
  for (const std::string& name : protected_names) EXPECT_TRUE(client.has(name)) << name;
  EXPECT_EQ(read_owned(client.data()), (Paths{"a.pack", "Old-Game.exe", "updater.exe"}));
}

TEST(RemoveUnlisted, FoldersLinksAndRefusedPathsAreLeftAloneAndDropped) {
  ClientFolder client;
  client.outside().write("x.dll", "outside");
  client.outside().write("target.dll", "a link points here");
  client.put("folder.pack/inner", "a folder the user made");
  fs::create_symlink(client.outside().path() / "target.dll", client.folder() / "link.dll");
  // The target does not exist. A check that follows links would take this one for a missing file,
  // although the link itself is there.
  fs::create_symlink(client.outside().path() / "gone.dll", client.folder() / "dangling.dll");
  // Each entry has its own reason to be passed over: a path that leaves the folder, a folder, two
  // links, a file that does not exist and a name the main client does not allow.
  ASSERT_THAT(write_owned(client.data(), {"../x.dll", "folder.pack", "link.dll", "dangling.dll",
                                          "gone.dll", "notes.txt"}),
              IsOk());
  client.put("notes.txt", "fails the main client's file-name rule");
  EXPECT_EQ(remove_unlisted(client.config(), kLauncher, list_of({"Game.exe"})), Paths{});
  EXPECT_EQ(client.outside().read("x.dll"), "outside");
  EXPECT_EQ(client.outside().read("target.dll"), "a link points here");
  EXPECT_TRUE(fs::is_symlink(client.folder() / "link.dll"));
  EXPECT_TRUE(fs::is_symlink(client.folder() / "dangling.dll"));
  EXPECT_TRUE(client.has("folder.pack/inner"));
  EXPECT_TRUE(client.has("notes.txt"));
  // What was passed over also leaves the record, so later runs do not try it again.
  EXPECT_EQ(read_owned(client.data()), Paths{"Game.exe"});
}

TEST(RemoveUnlisted, UnityRemovesEmptiedFoldersButNeverTheClientFolder) {
  ClientFolder client(ClientKind::unity);
  client.put("Data/Old/x.bin", "x");
  client.put("Keep/Old/y.bin", "y");
  client.put("Keep/z.bin", "the user's file");
  client.put("top.bin", "t");
  ASSERT_THAT(write_owned(client.data(), {"Data/Old/x.bin", "Keep/Old/y.bin", "top.bin"}), IsOk());
  const Paths removed = remove_unlisted(client.config(), kLauncher, list_of({"Game.exe"}));
  EXPECT_EQ(removed, (Paths{"Data/Old/x.bin", "Keep/Old/y.bin", "top.bin"}));
  // Deleting x.bin empties Data/Old, and removing that empties Data, so the clean-up goes upwards
  // step by step.
  EXPECT_FALSE(client.has("Data"));
  EXPECT_FALSE(client.has("Keep/Old"));
  // Keep still holds the user's z.bin, so the way up ends there after Keep/Old is gone.
  EXPECT_TRUE(client.has("Keep/z.bin"));
  // The parent of top.bin is the client folder itself, where the removal of folders has to stop.
  EXPECT_TRUE(fs::is_directory(client.folder()));
}

TEST(RemoveUnlisted, NothingIsReachedThroughAFolderThatIsALink) {
  ClientFolder client(ClientKind::unity);
  client.outside().write("elsewhere/x.bin", "not the launcher's");
  // Data/x.bin is a valid tree path and the file behind it is a plain one, so looking at the last
  // part alone would not notice the link. The folders on the way have to be checked too.
  fs::create_directory_symlink(client.outside().path() / "elsewhere", client.folder() / "Data");
  ASSERT_THAT(write_owned(client.data(), {"Data/x.bin"}), IsOk());
  EXPECT_EQ(remove_unlisted(client.config(), kLauncher, list_of({"Game.exe"})), Paths{});
  EXPECT_EQ(client.outside().read("elsewhere/x.bin"), "not the launcher's");
}

TEST(RemoveUnlisted, AMissingRecordDeletesNothing) {
  ClientFolder client;
  client.put("a.pack", "a");
  EXPECT_EQ(remove_unlisted(client.config(), kLauncher, list_of({"Game.exe"})), Paths{});
  EXPECT_TRUE(client.has("a.pack"));
  // The first run deletes nothing but writes the record, so from then on there is something to
  // compare with.
  EXPECT_EQ(read_owned(client.data()), Paths{"Game.exe"});
}

}  // namespace
}  // namespace quarnel

#include "install/swap_in.h"

#include <gtest/gtest.h>

#include "install/journal.h"
#include "install_fixture.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

bool is_executable(const fs::path& path) {
  return (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

TEST(SwapIn, MovesEveryFileInAndLeavesNoJournalOrBackup) {
  ClientFolder client(ClientKind::unity);
  client.put("data.pack", "old data");
  client.put("Data/level", "a folder stood here");  // a folder replaced by a file of its name
  const std::vector<FileEntry> files{
      client.stage_file("data.pack", "new data"), client.stage_file("Data", "now a file"),
      client.stage_file("Maps/Deep/one.bin", "map"), client.stage_file("Game.EXE", "program")};
  ASSERT_TRUE(swap_in(client.config(), files));
  EXPECT_EQ(client.read("data.pack"), "new data");
  EXPECT_EQ(client.read("Data"), "now a file");
  EXPECT_EQ(client.read("Maps/Deep/one.bin"), "map");
  EXPECT_TRUE(is_executable(client.folder() / "Game.EXE"));
  EXPECT_FALSE(is_executable(client.folder() / "data.pack"));
  EXPECT_FALSE(fs::exists(client.data() / "journal.json"));
  EXPECT_FALSE(fs::exists(client.backup()));
  EXPECT_TRUE(fs::is_empty(client.stage()));
}

TEST(SwapIn, TwoListedFilesWithTheSameContentBothArrive) {
  ClientFolder client;
  const std::vector<FileEntry> files{client.stage_file("a.dll", "same"),
                                     client.stage_file("b.dll", "same")};
  ASSERT_TRUE(swap_in(client.config(), files));
  EXPECT_EQ(client.read("a.dll"), "same");
  EXPECT_EQ(client.read("b.dll"), "same");
  EXPECT_TRUE(fs::is_empty(client.stage()));
}

TEST(SwapIn, AFailedMoveIsUndoneAndReportedAsInstallFailed) {
  ClientFolder client;
  client.put("a.pack", "old a");
  client.put("c.pack", "old c");
  const std::vector<FileEntry> files{client.stage_file("a.pack", "new a"),
                                     client.stage_file("b.dll", "new b"),
                                     client.stage_file("c.pack", "new c")};
  fs::remove(client.stage() / files[1].sha256);  // the second file cannot be moved

  const auto result = swap_in(client.config(), files);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, UpdateError::Kind::InstallFailed);
  EXPECT_EQ(result.error().text.rfind("b.dll: ", 0), 0u) << result.error().text;
  EXPECT_EQ(client.read("a.pack"), "old a");
  EXPECT_FALSE(client.has("b.dll"));
  EXPECT_EQ(client.read("c.pack"), "old c");
  // The verified downloads wait in the stage folder for the next run.
  EXPECT_EQ(client.read(".quarnel_launcher/stage/" + files[0].sha256), "new a");
  EXPECT_EQ(client.read(".quarnel_launcher/stage/" + files[2].sha256), "new c");
  EXPECT_FALSE(fs::exists(client.data() / "journal.json"));
  EXPECT_FALSE(fs::exists(client.backup()));
}

TEST(SwapIn, AFolderSetAsideComesBackWhole) {
  ClientFolder client(ClientKind::unity);
  client.put("Data/inner/x.bin", "x");
  const std::vector<FileEntry> files{client.stage_file("Data", "file"),
                                     client.stage_file("Other/y.bin", "y")};
  // A file where a folder of the second path must go.
  client.put("Other", "in the way of the folder Other");
  const auto result = swap_in(client.config(), files);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, UpdateError::Kind::InstallFailed);
  EXPECT_EQ(result.error().text.rfind("Other/y.bin: ", 0), 0u) << result.error().text;
  EXPECT_EQ(client.read("Data/inner/x.bin"), "x");
  EXPECT_EQ(client.read("Other"), "in the way of the folder Other");
}

TEST(SwapIn, AFailedUndoIsRollbackFailedAndKeepsJournalAndBackup) {
  ClientFolder client;
  client.put("a.pack", "old a");
  // A malformed name cannot be kept in the stage folder on undo, and what it moved in is a
  // folder that is not empty, so it cannot be deleted either.
  FileEntry odd{"a.pack", "not-a-digest", std::nullopt, {}, 0};
  client.put(".quarnel_launcher/stage/not-a-digest/inner", "x");
  const std::vector<FileEntry> files{odd, client.stage_file("b.pack", "b")};
  fs::remove(client.stage() / files[1].sha256);

  const auto result = swap_in(client.config(), files);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, UpdateError::Kind::RollbackFailed);
  EXPECT_EQ(result.error().text.rfind("a.pack: ", 0), 0u) << result.error().text;
  const auto journal = read_journal(client.data());
  ASSERT_TRUE(journal);
  EXPECT_EQ(*journal, (std::vector<JournalEntry>{{true, "a.pack", "not-a-digest"},
                                                 {false, "b.pack", files[1].sha256}}));
  EXPECT_EQ(client.read(".quarnel_launcher/backup/a.pack"), "old a");
}

TEST(SwapIn, AJournalThatCannotBeWrittenStopsBeforeAnythingMoves) {
  ClientFolder client;
  client.put("a.pack", "old");
  const std::vector<FileEntry> files{client.stage_file("a.pack", "new")};
  client.put(".quarnel_launcher/journal.tmp/in-the-way", "");
  const auto result = swap_in(client.config(), files);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, UpdateError::Kind::Disk);
  EXPECT_EQ(result.error().text.rfind("write: ", 0), 0u) << result.error().text;
  EXPECT_EQ(client.read("a.pack"), "old");
  EXPECT_EQ(client.read(".quarnel_launcher/stage/" + files[0].sha256), "new");
}

TEST(SwapIn, ABackupFolderThatCannotBeMadeIsADiskError) {
  ClientFolder client;
  fs::remove_all(client.data());
  client.put(".quarnel_launcher", "a file where the data folder goes");
  const auto result = swap_in(client.config(), std::vector<FileEntry>{});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, UpdateError::Kind::Disk);
  EXPECT_EQ(result.error().text.rfind("backup folder: ", 0), 0u) << result.error().text;
}

}  // namespace
}  // namespace quarnel

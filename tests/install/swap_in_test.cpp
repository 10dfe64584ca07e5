#include "install/swap_in.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "install/journal.h"
#include "install_fixture.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

bool is_executable(const fs::path& path) {
  return (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

TEST(SwapIn, MovesEveryFileInAndLeavesNoJournalAndTheBackupForTheCaller) {
  ClientFolder client(ClientKind::unity);
  client.put("data.pack", "old data");
  const std::vector<FileEntry> files{client.stage_file("data.pack", "new data"),
                                     client.stage_file("Maps/Deep/one.bin", "map"),
                                     client.stage_file("Game.EXE", "program")};
  ASSERT_TRUE(swap_in(client.config(), files));
  EXPECT_EQ(client.read("data.pack"), "new data");
  EXPECT_EQ(client.read("Maps/Deep/one.bin"), "map");
  EXPECT_TRUE(is_executable(client.folder() / "Game.EXE"));
  EXPECT_FALSE(is_executable(client.folder() / "data.pack"));
  EXPECT_FALSE(fs::exists(client.data().journal()));
  // Without the journal the backup is settled: the caller discards it after its own state.
  EXPECT_EQ(client.read(".quarnel_launcher/backup/data.pack"), "old data");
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

// A file that another program keeps open is found before the journal: the swap would otherwise
// fail half-way and undo itself.
TEST(SwapIn, AFileHeldBeyondTheWaitStopsTheSwapBeforeAnythingMoves) {
  ClientFolder client;
  client.put("data.pack", "old data");
  client.put("Vormi.exe", "old program");
  const std::vector<FileEntry> files{client.stage_file("data.pack", "new data"),
                                     client.stage_file("Vormi.exe", "new program")};
  SwapOptions options;
  std::vector<std::string> waited_for;
  options.waiting = [&](const std::string& path) { waited_for.push_back(path); };
  options.held_files.wait = [](const fs::path& path, std::chrono::steady_clock::time_point,
                               std::stop_token, const platform::HeldFileWaiting& waiting) {
    platform::RetryResult result;
    if (path.filename() == "data.pack") {
      waiting(1);
      result.error = std::error_code(32, std::system_category());
      result.held = true;
    }
    return result;
  };
  options.held_files.holders = [](const fs::path&) {
    return std::vector<platform::FileHolder>{{"Vormi.exe", 4242}};
  };
  const auto result = swap_in(client.config(), files, options);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().cause, UpdateError::Cause::file_held);
  EXPECT_EQ(result.error().path, "data.pack");
  EXPECT_EQ(result.error().holders, "Vormi.exe, PID 4242");
  EXPECT_EQ(waited_for, std::vector<std::string>{"data.pack"});
  EXPECT_FALSE(fs::exists(client.data().journal()));
  EXPECT_EQ(client.read("data.pack"), "old data");
  EXPECT_EQ(client.read("Vormi.exe"), "old program");
  for (const FileEntry& file : files) EXPECT_TRUE(fs::exists(client.stage() / file.sha256));
}

// A full disk while a shared staged file is copied reads as what it is, and the swap is undone.
TEST(SwapIn, ACopyOntoAFullDiskGivesTheSystemsReason) {
  ClientFolder client;
  client.put("a.dll", "old a");
  const std::vector<FileEntry> files{client.stage_file("a.dll", "same"),
                                     client.stage_file("b.dll", "same")};
  // The first use is copied through a sibling of the staged file: here a disk with no room.
  fs::path copy = client.stage() / files[0].sha256;
  copy += ".copy";
  fs::create_symlink("/dev/full", copy);
  const auto result = swap_in(client.config(), files);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, UpdateError::Kind::InstallFailed);
  EXPECT_EQ(result.error().text, "a.dll: No space left on device");
  EXPECT_EQ(client.read("a.dll"), "old a");
  EXPECT_EQ(client.read(".quarnel_launcher/stage/" + files[0].sha256), "same");
}

// The player's own file stands where a folder of the second path must go: that move fails.
TEST(SwapIn, AFailedMoveIsUndoneAndReportedAsInstallFailed) {
  ClientFolder client(ClientKind::unity);
  client.put("a.pack", "old a");
  client.put("b", "the player's file");
  client.put("c.pack", "old c");
  const std::vector<FileEntry> files{client.stage_file("a.pack", "new a"),
                                     client.stage_file("b/b.dll", "new b"),
                                     client.stage_file("c.pack", "new c")};

  const auto result = swap_in(client.config(), files);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, UpdateError::Kind::InstallFailed);
  EXPECT_EQ(result.error().text.rfind("b/b.dll: ", 0), 0u) << result.error().text;
  EXPECT_EQ(client.read("a.pack"), "old a");
  EXPECT_EQ(client.read("b"), "the player's file");
  EXPECT_EQ(client.read("c.pack"), "old c");
  // The verified downloads wait in the stage folder for the next run.
  EXPECT_EQ(client.read(".quarnel_launcher/stage/" + files[0].sha256), "new a");
  EXPECT_EQ(client.read(".quarnel_launcher/stage/" + files[2].sha256), "new c");
  EXPECT_FALSE(fs::exists(client.data().journal()));
  EXPECT_FALSE(fs::exists(client.backup()));
}

// A folder is never set aside for a listed file: it would be deleted with the backup folder.
TEST(SwapIn, AFolderInTheWayStopsTheSwapAndKeepsEverythingInIt) {
  ClientFolder client(ClientKind::unity);
  client.put("a.pack", "old a");
  client.put("Data/inner/x.bin", "the player's own");
  const std::vector<FileEntry> files{client.stage_file("a.pack", "new a"),
                                     client.stage_file("Data", "file")};
  const auto result = swap_in(client.config(), files);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), UpdateError::disk("Data: a folder is in the way of this file"));
  EXPECT_EQ(client.read("Data/inner/x.bin"), "the player's own");
  EXPECT_EQ(client.read("a.pack"), "old a");
  EXPECT_FALSE(fs::exists(client.data().journal()));
}

// A folder of a tree path that is a link would carry the new files (and take the old ones into
// the backup) wherever it points.
TEST(SwapIn, AFolderThatIsALinkStopsTheSwapAndNothingLandsOutside) {
  ClientFolder client(ClientKind::unity);
  client.outside().write("elsewhere/level.bin", "not ours");
  fs::create_directory_symlink(client.outside().path() / "elsewhere", client.folder() / "Maps");
  const std::vector<FileEntry> files{client.stage_file("Maps/level.bin", "new level")};
  const auto result = swap_in(client.config(), files);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), UpdateError::disk("Maps/level.bin: a link is in the way of this file"));
  EXPECT_EQ(client.outside().read("elsewhere/level.bin"), "not ours");
  EXPECT_FALSE(fs::exists(client.data().journal()));
}

// A link is set aside itself: what it points to is neither replaced nor deleted. A FIFO is
// moved like any file, never opened.
TEST(SwapIn, ALinkOrFifoAtAListedPathIsReplacedItself) {
  ClientFolder client;
  const auto target = client.outside().write("target.pack", "not ours");
  fs::create_symlink(target, client.folder() / "data.pack");
  ASSERT_EQ(::mkfifo((client.folder() / "pipe.pack").c_str(), 0600), 0);
  const std::vector<FileEntry> files{client.stage_file("data.pack", "new data"),
                                     client.stage_file("pipe.pack", "new pipe")};
  ASSERT_TRUE(swap_in(client.config(), files));
  EXPECT_FALSE(fs::is_symlink(client.folder() / "data.pack"));
  EXPECT_EQ(client.read("data.pack"), "new data");
  EXPECT_EQ(client.read("pipe.pack"), "new pipe");
  EXPECT_EQ(client.outside().read("target.pack"), "not ours");
}

// Every download is flushed to the disk before the journal names it; one that cannot be flushed
// (here: it is gone) stops the swap before anything moves.
TEST(SwapIn, AStagedFileThatCannotBeFlushedStopsBeforeTheJournal) {
  ClientFolder client;
  client.put("a.pack", "old a");
  const std::vector<FileEntry> files{client.stage_file("a.pack", "new a"),
                                     client.stage_file("b.dll", "new b")};
  fs::remove(client.stage() / files[1].sha256);
  const auto result = swap_in(client.config(), files);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(),
            UpdateError::disk("flush the download of b.dll: No such file or directory"));
  EXPECT_EQ(client.read("a.pack"), "old a");
  EXPECT_FALSE(fs::exists(client.data().journal()));
}

// The new launcher's staged file is still needed after the swap, when a game file has the same
// content.
TEST(SwapIn, AKeptStagedFileStaysInTheStage) {
  ClientFolder client;
  const std::vector<FileEntry> files{client.stage_file("copy.exe", "launcher")};
  const std::vector<std::string> kept{files[0].sha256};
  SwapOptions options;
  options.keep_staged = kept;
  ASSERT_TRUE(swap_in(client.config(), files, options));
  EXPECT_EQ(client.read("copy.exe"), "launcher");
  EXPECT_EQ(client.read(".quarnel_launcher/stage/" + files[0].sha256), "launcher");
}

TEST(SwapIn, AFailedUndoIsRollbackFailedAndKeepsJournalAndBackup) {
  ClientFolder client;
  client.put("a.pack", "old a");
  // A malformed name cannot be kept in the stage folder on undo, and what it moved in is a
  // folder that is not empty, so it cannot be deleted either.
  FileEntry odd{"a.pack", "not-a-digest", std::nullopt, {}, 0};
  client.put(".quarnel_launcher/stage/not-a-digest/inner", "x");
  // A file where the folder of the second path must go makes the second move fail.
  client.put("x", "in the way");
  const std::vector<FileEntry> files{odd, client.stage_file("x/b.pack", "b")};

  const auto result = swap_in(client.config(), files);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, UpdateError::Kind::RollbackFailed);
  EXPECT_EQ(result.error().text.rfind("a.pack: ", 0), 0u) << result.error().text;
  const auto journal = read_journal(client.data());
  ASSERT_TRUE(journal);
  EXPECT_EQ(*journal, (std::vector<JournalEntry>{{true, "a.pack", "not-a-digest"},
                                                 {false, "x/b.pack", files[1].sha256}}));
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
  fs::remove_all(client.data().path());
  client.put(".quarnel_launcher", "a file where the data folder goes");
  const auto result = swap_in(client.config(), std::vector<FileEntry>{});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, UpdateError::Kind::Disk);
  EXPECT_EQ(result.error().text.rfind("backup folder: ", 0), 0u) << result.error().text;
}

}  // namespace
}  // namespace quarnel

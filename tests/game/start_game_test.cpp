/*
 * Starts real programs through start_game and local_start and checks what reaches them, or which
 * error comes back. The successful starts use the demo game, copied into a temporary folder, and
 * read the report it leaves there. The starting environment is passed in by the tests, so the
 * result does not hang on what the test process inherited. A report that does not arrive comes
 * back empty and fails the comparison.
 */
#include "game/start_game.h"

#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/local_start.h"
#include "game/ticket.h"
#include "platform/files/file_mode.h"

namespace quarnel {
namespace {

// Leaves the arguments empty, tests that need some add them.
ClientTarget client_in(const std::filesystem::path& folder) {
  ClientTarget config;
  config.folder = folder;
  config.game = "Vormi.exe";
  return config;
}

TEST(StartGame, ArgumentsFolderAndTicketReachTheGame) {
  TempFolder folder;
  testing::install_demo_game(folder.path(), "Vormi.exe");
  ClientTarget config = client_in(folder.path());
  // The space and the quote marks must arrive unchanged, which would fail if the arguments were
  // joined into one command line and split again.
  config.args = {"-windowed", "two words", "\"quoted\""};
  ASSERT_TRUE(start_game(config, "Vormi.exe", make_ticket(42), Environment()));
  EXPECT_EQ(testing::wait_for_report(folder.path()),
            "ticket: valid package=42\narg: -windowed\narg: two words\narg: \"quoted\"\n"
            "folder: " +
                folder.path().string() + "\n");
}

TEST(StartGame, ARelativeFolderStartsTheGameFromItsAbsolutePath) {
  TempFolder folder;
  testing::install_demo_game(folder.path(), "Vormi.exe");
  // Relative to the test's own current folder. The report must still show the absolute path, as
  // the game is started with its own folder as working folder.
  const auto relative = std::filesystem::relative(folder.path());
  ASSERT_TRUE(relative.is_relative());
  ASSERT_TRUE(start_game(client_in(relative), "Vormi.exe", std::nullopt, Environment()));
  EXPECT_EQ(testing::wait_for_report(folder.path()),
            "ticket: missing\nfolder: " + folder.path().string() + "\n");
}

TEST(StartGame, WithoutATicketAnInheritedOneIsRemoved) {
  TempFolder folder;
  testing::install_demo_game(folder.path(), "Vormi.exe");
  // If this text got through, the game would report an invalid ticket. "missing" therefore shows
  // that the variable was removed and not just ignored.
  const Environment inherited(
      std::map<std::string, std::string>{{"QUARNEL_TICKET", "t1.from.the.launcher's.own.caller"}});
  ASSERT_TRUE(start_game(client_in(folder.path()), "Vormi.exe", std::nullopt, inherited));
  EXPECT_TRUE(testing::wait_for_report(folder.path()).starts_with("ticket: missing\n"));
}

TEST(StartGame, MissingOrUnsafeProgramIsGameMissing) {
  TempFolder folder;
  // Creates a folder named Vormi.exe, so the name exists but is not a program file.
  folder.write("Vormi.exe/inside", "a folder where the program belongs");
  // Besides that folder, the names cover a path leading out of the game folder, a leading dot, an
  // absent file and an empty name. All give the same error, carrying the name as it was passed.
  for (const std::string name : {"Vormi.exe", "../Vormi.exe", ".hidden.exe", "Absent.exe", ""}) {
    const auto started = start_game(client_in(folder.path()), name, std::nullopt, Environment());
    ASSERT_FALSE(started) << name;
    EXPECT_EQ(started.error(), UpdateError::game_missing(name));
  }
}

TEST(StartGame, AProgramTheSystemWillNotRunSaysSoWithTheSystemsReason) {
  TempFolder folder;
  folder.write("Vormi.exe", "not a program for this system");
  // A false result means success here. With the permission set, the start fails over the file's
  // contents and not with a permission error.
  ASSERT_FALSE(platform::make_executable(folder.path() / "Vormi.exe"));
  const auto started =
      start_game(client_in(folder.path()), "Vormi.exe", std::nullopt, Environment());
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().cause, UpdateError::Cause::cannot_start);
  EXPECT_EQ(started.error().path, "Vormi.exe");
  // The system's text for ENOEXEC, given when a file has no format it can run.
  EXPECT_EQ(started.error().text, "Exec format error");
}

TEST(LocalStart, BuildOptionWinsOverTheMarker) {
  TempFolder folder;
  testing::install_demo_game(folder.path(), "Vormi.exe");
  // The marker names package 99 and ends in a newline, which must not upset reading the number.
  folder.write("vormi_build.txt", "99\n");
  std::ostringstream err;
  EXPECT_EQ(local_start(folder.path(), 7, Lang::en, Environment(), err), 0);
  EXPECT_TRUE(testing::wait_for_report(folder.path()).starts_with("ticket: valid package=7\n"));
  EXPECT_EQ(err.str(), "");

  // Without this, the next wait would find the first run's report and see package 7 again.
  std::filesystem::remove(folder.path() / "demo-game-report.txt");
  EXPECT_EQ(local_start(folder.path(), std::nullopt, Lang::en, Environment(), err), 0);
  EXPECT_TRUE(testing::wait_for_report(folder.path()).starts_with("ticket: valid package=99\n"));
}

TEST(LocalStart, MissingGameWritesTheTextAndFails) {
  TempFolder folder;
  std::ostringstream err;
  // The result works like an exit code: 1 for failure, 0 for a game that was started.
  EXPECT_EQ(local_start(folder.path(), std::nullopt, Lang::en, Environment(), err), 1);
  EXPECT_EQ(err.str(),
            "The game program (Vormi.exe) is not in the folder. Update or download the game "
            "again.\n");
}

}  // namespace
}  // namespace quarnel

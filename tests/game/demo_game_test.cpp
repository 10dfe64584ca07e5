/*
 * Runs the demo game as a real child process and compares the whole text report it writes about
 * its ticket, arguments and working folder. The program sits in one temporary folder and is
 * started with another as its working folder, so a report naming the wrong one fails. run_game
 * drops the old report, starts the program and polls for the new file, so one test can make
 * several runs in a row.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/ticket.h"
#include "platform/process/process.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

// Installs the demo game as "Vormi.exe", starts it detached like the launcher does (its own
// environment and working folder) and returns the report it writes beside itself.
class DemoGameTest : public ::testing::Test {
 protected:
  DemoGameTest() {
    std::error_code error;
    std::filesystem::copy_file(
        std::filesystem::path(QUARNEL_BINARY_DIR) / "tools" / "quarnel-demo-game", program_, error);
    // A constructor cannot use ASSERT_FALSE, because that macro returns from the function around
    // it.
    EXPECT_FALSE(error) << "the demo game must be built: " << error.message();
  }

  std::string run_game(const std::map<std::string, std::string>& environment,
                       const std::vector<std::string>& arguments) {
    const auto report = game.path() / "demo-game-report.txt";
    std::error_code error;
    // A report left by the previous run would end the wait below at once and be returned as this
    // run's result.
    std::filesystem::remove(report, error);
    EXPECT_TRUE(platform::start_detached(program_, arguments, environment, work.path()));
    // 3000 waits of 10 ms give the game about 30 seconds.
    for (int i = 0; i < 3000 && !std::filesystem::exists(report, error); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return game.read("demo-game-report.txt");
  }

  std::string folder_line() const { return "folder: " + work.path().string() + "\n"; }

  TempFolder game;
  TempFolder work;
  // Must stay below `game`: members are built in the order they are declared, and this one uses
  // its path.
  std::filesystem::path program_ = game.path() / "Vormi.exe";
};

TEST_F(DemoGameTest, ValidTicketArgumentsAndFolderAreReported) {
  const auto ticket = make_ticket(42);
  ASSERT_TRUE(ticket);
  EXPECT_EQ(
      run_game({{"QUARNEL_TICKET", *ticket}}, {"--lang", "two words", "tab\there"}),
      "ticket: valid package=42\narg: --lang\narg: two words\narg: tab\\x09here\n" + folder_line());
}

TEST_F(DemoGameTest, MissingAndRefusedTicketsAreReported) {
  EXPECT_EQ(run_game({}, {}), "ticket: missing\n" + folder_line());
  // A variable that is set but empty counts as no ticket, not as a malformed one.
  EXPECT_EQ(run_game({{"QUARNEL_TICKET", ""}}, {}), "ticket: missing\n" + folder_line());
  const auto good = sign_ticket(7, system_unix_seconds(), {}, builtin_ticket_key());
  EXPECT_EQ(run_game({{"QUARNEL_TICKET", good + " "}}, {}),
            "ticket: invalid (format)\n" + folder_line());

  // A ticket lasts 30 seconds from signing, so this one ran out about 570 seconds ago. Its
  // signature is still right, which leaves expiry as the one reason to refuse it.
  const auto stale = sign_ticket(7, system_unix_seconds() - 600, {}, builtin_ticket_key());
  EXPECT_EQ(run_game({{"QUARNEL_TICKET", stale}}, {}),
            "ticket: invalid (expired)\n" + folder_line());

  TicketKey wrong_key = builtin_ticket_key();
  wrong_key[0] ^= 0x80;
  const auto forged = sign_ticket(7, system_unix_seconds(), {}, wrong_key);
  EXPECT_EQ(run_game({{"QUARNEL_TICKET", forged}}, {}),
            "ticket: invalid (signature)\n" + folder_line());

  EXPECT_EQ(run_game({{"QUARNEL_TICKET", "t1.7.100"}}, {}),
            "ticket: invalid (format)\n" + folder_line());
}

}  // namespace
}  // namespace quarnel

/*
 * Checks the choices made before the game starts: whether it may start after a failed update,
 * which program runs, and whether a ticket goes along. The tests turn a launcher configuration and
 * a chosen client into targets with client_targets, then pass those to the decision functions, and
 * no program is launched. What is installed is simulated with small files in temporary folders.
 * Tickets are judged by reading the package number back out of them.
 */
#include "game/play_decision.h"

#include <gtest/gtest.h>

#include "config/data_folder.h"
#include "game/ticket.h"
#include "install/install_state.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

using Kind = UpdateError::Kind;

class PlayDecisionTest : public ::testing::Test {
 protected:
  // Sets up both clients with different program names, so an expectation can tell which one was
  // picked. The arguments here are those of the main client.
  PlayDecisionTest() {
    config.manifest = "https://example.org/updates/live/manifest.json";
    config.unity_manifest = "https://example.org/updates/unity/manifest.json";
    config.game = "Vormi.exe";
    config.unity_game = "VormiUnity.exe";
    config.args = {"-windowed"};
    config.folder = folder.path();
  }

  // Records `package` as installed in a client folder.
  static void record_installed(const std::filesystem::path& client_folder, std::uint64_t package) {
    const DataFolder data(client_folder);
    std::filesystem::create_directories(data.path());
    // ASSERT_TRUE needs a function returning void. A failed write leaves this helper but not the
    // test that called it.
    ASSERT_TRUE(write_install_state(data, 3, package));
  }

  // The package a ticket carries, or nothing when there is no ticket or it does not hold.
  static std::optional<std::uint64_t> ticket_package(const GameStart& start) {
    // No ticket is an expected answer here, while a ticket that is refused fails the test below.
    // The two cases would otherwise look alike to the caller.
    if (!start.ticket) return std::nullopt;
    // Checked against the real clock, which works because the plan was made moments ago and a
    // ticket lasts 30 seconds.
    const auto package = check_ticket(*start.ticket, system_unix_seconds(), builtin_ticket_key());
    EXPECT_TRUE(package) << *start.ticket;
    return package ? std::optional(*package) : std::nullopt;
  }

  TempFolder folder;
  LauncherConfig config;
};

TEST_F(PlayDecisionTest, AFailedRunStopsTheGameForRollbackConfigAndAMissingProgram) {
  const struct {
    UpdateError error;
    bool unity_installed;
    bool starts;
    // Rows with three values leave this true, so the main program is present unless a row says
    // otherwise.
    bool main_installed = true;
  } cases[] = {
      {UpdateError::rollback_failed("swap"), true, false},
      {UpdateError::config("bad"), true, false},
      {UpdateError::not_published(), false, false},
      {UpdateError::not_published(), true, true},
      {UpdateError::network("down"), false, true},
      {UpdateError::http(503), false, true},
      {UpdateError::install_failed("restored"), false, true},
      {UpdateError::no_space(10, 1), false, true},
      {UpdateError::dev_unity(), false, true},
      // Another launcher is moving the files: decided by the cause, whatever the text says.
      {UpdateError::disk("x").because(UpdateError::Cause::folder_busy), true, false},
      {UpdateError::disk("lock the launcher folder: another launcher is updating this game folder"),
       true, true},
      // A first install that failed leaves nothing to play.
      {UpdateError::network("down"), false, false, false},
      {UpdateError::no_space(10, 1), false, false, false},
  };
  for (const auto& c : cases) {
    // A new folder for each row keeps a program written for one row from counting as installed in
    // the next.
    TempFolder game;
    config.folder = game.path();
    // The contents do not matter, one byte will do. For not_published this file decides the
    // result: the main client starts with it and does not start without it, though Vormi.exe is
    // there both times.
    if (c.unity_installed) game.write("unity/VormiUnity.exe", "x");
    if (c.main_installed) game.write("Vormi.exe", "x");
    // The targets are built here, after the folder was changed, so that they point into this row's
    // folder.
    EXPECT_EQ(starts_after_failed_update(c.error, client_targets(config, ClientKind::main)),
              c.starts)
        << c.error;
  }
}

TEST_F(PlayDecisionTest, TheProgramIsTheFinishedRunsElseTheChosenClientsElseTheMainOne) {
  UpdateOutcome outcome;
  outcome.game = "Brought.exe";
  const struct {
    ClientKind client;
    bool unity_configured;
    // Null stands for no finished run. With an outcome present, its program wins for both clients.
    const UpdateOutcome* outcome;
    const char* program;
  } cases[] = {
      {ClientKind::main, true, &outcome, "Brought.exe"},
      {ClientKind::unity, true, &outcome, "Brought.exe"},
      {ClientKind::main, true, nullptr, "Vormi.exe"},
      {ClientKind::unity, true, nullptr, "VormiUnity.exe"},
      {ClientKind::unity, false, nullptr, "Vormi.exe"},
  };
  for (const auto& c : cases) {
    LauncherConfig chosen = config;
    // Without its address the Unity client cannot be used, so choosing it still gives Vormi.exe.
    if (!c.unity_configured) chosen.unity_manifest.reset();
    EXPECT_EQ(program_to_start(client_targets(chosen, c.client), c.outcome), c.program)
        << c.program;
  }
}

TEST_F(PlayDecisionTest, TheMainClientsTicketCarriesTheRunsPackageElseTheInstalledOne) {
  // Package 7 is on record throughout, so the 42 expected first shows that the run's package wins
  // over the installed one.
  record_installed(folder.path(), 7);
  UpdateOutcome outcome;
  outcome.package = 42;
  EXPECT_EQ(ticket_package(
                plan_game_start(client_targets(config, ClientKind::main), "Vormi.exe", &outcome)),
            42u);

  outcome.package.reset();  // a manifest without a native list
  EXPECT_EQ(ticket_package(
                plan_game_start(client_targets(config, ClientKind::main), "Vormi.exe", &outcome)),
            7u);
  // No outcome at all gives the same answer as an outcome without a package.
  EXPECT_EQ(ticket_package(
                plan_game_start(client_targets(config, ClientKind::main), "Vormi.exe", nullptr)),
            7u);
}

TEST_F(PlayDecisionTest, WithNeitherPackageTheMainClientStartsWithoutATicket) {
  // Nothing was recorded in this folder and there is no outcome, so there is no package number to
  // put in a ticket. The game starts all the same.
  const GameStart start =
      plan_game_start(client_targets(config, ClientKind::main), "Vormi.exe", nullptr);
  EXPECT_EQ(start.client, main_client(config));
  EXPECT_EQ(start.program, "Vormi.exe");
  EXPECT_FALSE(start.ticket);
}

TEST_F(PlayDecisionTest, TheUnityClientStartsFromItsFolderWithoutATicket) {
  // Both sources of a package number are filled, 9 on record and 42 from the run, so a missing
  // ticket cannot be put down to a missing number.
  record_installed(folder.path() / "unity", 9);
  UpdateOutcome outcome;
  outcome.package = 42;
  const GameStart start =
      plan_game_start(client_targets(config, ClientKind::unity), "VormiUnity.exe", &outcome);
  EXPECT_EQ(start.client.folder, folder.path() / "unity");
  // The configured "-windowed" belongs to the main client and must not be passed on to this one.
  EXPECT_TRUE(start.client.args.empty());
  EXPECT_EQ(start.program, "VormiUnity.exe");
  EXPECT_FALSE(start.ticket);
}

TEST_F(PlayDecisionTest, AUnityClientWithoutAnAddressFallsBackToTheMainConfiguration) {
  config.unity_manifest.reset();
  const GameStart start =
      plan_game_start(client_targets(config, ClientKind::unity), "Vormi.exe", nullptr);
  // The whole target is compared, so no part of the Unity setup may remain after the fallback.
  EXPECT_EQ(start.client, main_client(config));
  EXPECT_FALSE(start.ticket) << "the Unity client never gets a ticket";
}

}  // namespace
}  // namespace quarnel

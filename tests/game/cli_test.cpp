/*
 * Runs the command-line launcher from the update check to the start of the game, and checks its
 * exit code, its two output streams and what the started game reports. Cli owns a temporary
 * folder, a fake transport and the settings, so a second execute on the same object finds what the
 * first one installed. The demo game writes a report with its ticket, arguments and folder, which
 * the tests read back. A failed update gives exit code 1 even when an installed game is then
 * started.
 */
#include "game/cli.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/text.h"
#include "fakes/fake_transport.h"
#include "fakes/test_release.h"
#include "game/game_fixture.h"
#include "install/install_state.h"

namespace quarnel {
namespace {

using testing::TestRelease;

// These addresses are keys into the fake transport's answers; nothing has to listen on them.
const std::string kManifest = "http://127.0.0.1:9/updates/live/manifest.json";
const std::string kUnityManifest = "http://127.0.0.1:9/updates/unity/manifest.json";

struct Cli {
  TempFolder folder;
  FakeTransport transport;
  CliRun run;
  Environment environment;
  std::ostringstream out, err;

  Cli() {
    run.config.manifest = kManifest;
    run.config.unity_manifest = kUnityManifest;
    run.config.game = "Vormi.exe";
    run.config.unity_game = "VormiUnity.exe";
    run.config.args = {"-a", "-windowed"};
    run.config.folder = folder.path();
    // The settings must trust the key of the seed that publish signs with by default, or the
    // served manifests would not match it.
    const auto key = decode_hex(testing::public_key_hex(TestRelease::kSeed));
    std::copy(key->begin(), key->end(), run.config.public_key.begin());
    run.launcher_program = folder.write("QuarnelLauncher.exe", "launcher");
    run.lang = Lang::en;
    // Keeps the waits between tries short in tests whose transfers fail.
    run.options.download.retry_delay_ms = 1;
  }

  int execute() { return run_cli(run, transport, environment, out, err); }
  // The game is a process of its own and may still be running when execute returns, so the report
  // is waited for. The sub folder selects the Unity client's report.
  std::string report(const std::string& sub = "") const {
    return testing::wait_for_report(folder.path() / sub);
  }
};

TestRelease game_release(std::uint64_t package = 5) {
  TestRelease release;
  release.package = package;
  // The first file holds the bytes of a program that really runs, so an installed release can be
  // started and will report.
  release.files = {{"Vormi.exe", testing::demo_game_bytes()}, {"data.pack", "data"}};
  return release;
}

TEST(RunCli, InstallsThenStartsWithATicketAndTheArguments) {
  Cli cli;
  game_release(5).publish(cli.transport, kManifest);
  EXPECT_EQ(cli.execute(), 0);
  EXPECT_EQ(cli.out.str(),
            "Looking for updates...\nChecking the game files...\nDownloading the update...\n"
            "Installing the files...\nUpdate installed.\nStarting the game...\n");
  EXPECT_EQ(cli.err.str(), "");
  EXPECT_EQ(cli.report(), "ticket: valid package=5\narg: -a\narg: -windowed\nfolder: " +
                              cli.folder.path().string() + "\n");
}

TEST(RunCli, AProgressLineOnTheTerminalLeavesStandardOutputAsItIs) {
  Cli cli;
  game_release(5).publish(cli.transport, kManifest);
  cli.run.progress_line = true;
  cli.run.no_start = true;
  EXPECT_EQ(cli.execute(), 0);
  EXPECT_EQ(cli.out.str(),
            "Looking for updates...\nChecking the game files...\nDownloading the update...\n"
            "Installing the files...\nUpdate installed.\n");
  // Drawn in place and wiped again: what remains on the line is blanks.
  const std::string err = cli.err.str();
  EXPECT_TRUE(err.starts_with("\r0 B / ")) << err;
  EXPECT_NE(err.find("files 0/2"), std::string::npos) << err;
  EXPECT_TRUE(err.ends_with("\r")) << err;
  // The text ends with a carriage return, so the search starts one character before it and finds
  // the previous one. In "\rabc\r   \r" that leaves the three blanks and the final return: the
  // wipe that covered the last drawing.
  const std::string last_line = err.substr(err.rfind('\r', err.size() - 2) + 1);
  EXPECT_EQ(last_line.find_first_not_of(" \r"), std::string::npos) << err;
}

TEST(RunCli, UpToDateWithNoStartPrintsAndStartsNothing) {
  Cli cli;
  game_release().publish(cli.transport, kManifest);
  cli.run.no_start = true;
  ASSERT_EQ(cli.execute(), 0);
  // The stream keeps the text of the first run, so it is emptied before the second one is
  // compared.
  cli.out.str("");
  cli.run.lang = Lang::pt;
  EXPECT_EQ(cli.execute(), 0);
  EXPECT_EQ(cli.out.str(),
            "Procurando atualizações...\nConferindo os arquivos do jogo...\n"
            "O jogo está atualizado.\n");
  // Both runs had no_start set, so a report here would mean that one of them started the game.
  EXPECT_FALSE(std::filesystem::exists(cli.folder.path() / "demo-game-report.txt"));
}

TEST(RunCli, ServerDownStillStartsTheInstalledGameWithItsPackage) {
  Cli cli;
  game_release(9).publish(cli.transport, kManifest);
  cli.run.no_start = true;
  ASSERT_EQ(cli.execute(), 0);
  cli.run.no_start = false;
  cli.transport.fail_with(kManifest, {"curl 7: Failed to connect", std::nullopt});
  cli.out.str("");
  EXPECT_EQ(cli.execute(), 1);
  EXPECT_EQ(cli.err.str(),
            "Could not reach the update server. Check your internet and try again. (curl 7: "
            "Failed to connect)\n");
  EXPECT_EQ(cli.out.str(), "Looking for updates...\nStarting the game...\n");
  // No manifest arrived in this run, so package 9 must come from what the first run left behind.
  EXPECT_TRUE(cli.report().starts_with("ticket: valid package=9\n"));

  Cli no_start;
  no_start.run.no_start = true;
  no_start.transport.fail_with(kManifest, {"curl 7: Failed to connect", std::nullopt});
  EXPECT_EQ(no_start.execute(), 1);
}

TEST(RunCli, WithoutAnyPackageTheGameGetsNoTicket) {
  Cli cli;
  // Placed by hand and not by an update, so no package number is known for the ticket.
  testing::install_demo_game(cli.folder.path(), "Vormi.exe");
  // The game must not see a ticket that the launcher itself inherited, so "missing" proves that
  // the variable was removed.
  cli.environment.set("QUARNEL_TICKET", "inherited");
  cli.transport.fail_with(kManifest, {"curl 6: Could not resolve host", std::nullopt});
  EXPECT_EQ(cli.execute(), 1);
  EXPECT_TRUE(cli.report().starts_with("ticket: missing\n"));
}

TEST(RunCli, UnityWithoutAnAddressFailsAtOnce) {
  Cli cli;
  cli.run.config.unity_manifest.reset();
  cli.run.client = ClientKind::unity;
  EXPECT_EQ(cli.execute(), 1);
  // Empty output shows that the run ended before the first progress message.
  EXPECT_EQ(cli.out.str(), "");
  EXPECT_EQ(cli.err.str(),
            "The launcher settings (launcher.json) are invalid. Download the game again from the "
            "website. (no Unity client address (unity_manifest))\n");
}

TEST(RunCli, UnpublishedUnityStartsOnlyAnInstalledUnityClientWithoutTicket) {
  Cli absent;
  absent.run.client = ClientKind::unity;
  absent.transport.fail_with(kUnityManifest,
                             {"curl 22: The requested URL returned error: 404", 404});
  EXPECT_EQ(absent.execute(), 1);
  EXPECT_EQ(absent.err.str(),
            "The Unity client has not been published yet. Use the main client.\n");
  EXPECT_EQ(absent.out.str(), "Looking for updates...\n");

  Cli installed;
  installed.run.client = ClientKind::unity;
  testing::install_demo_game(installed.folder.path() / "unity", "VormiUnity.exe");
  installed.environment.set("QUARNEL_TICKET", "inherited");
  // Answer 410 is handled like the 404 above: the client counts as unpublished, and a copy already
  // in the unity folder is started.
  installed.transport.fail_with(kUnityManifest,
                                {"curl 22: The requested URL returned error: 410", 410});
  EXPECT_EQ(installed.execute(), 1);
  EXPECT_EQ(installed.out.str(), "Looking for updates...\nStarting the game...\n");
  // The Unity client gets no ticket and no game arguments.
  EXPECT_EQ(installed.report("unity"),
            "ticket: missing\nfolder: " + (installed.folder.path() / "unity").string() + "\n");
}

TEST(RunCli, FailedGameStartIsReported) {
  Cli cli;
  TestRelease release = game_release();
  // The release names its own program, and the error shows that this name is used over the
  // Vormi.exe of the settings. The file installs normally, so the failure comes at the start.
  release.game = "Other.exe";
  release.files.push_back({"Other.exe", "not runnable"});
  release.publish(cli.transport, kManifest);
  std::filesystem::create_directories(cli.folder.path());
  EXPECT_EQ(cli.execute(), 1);
  // The text in brackets comes from the system and can vary, so the comparison stops before it.
  EXPECT_TRUE(cli.err.str().starts_with("The system could not start the program Other.exe. ("))
      << cli.err.str();
}

}  // namespace
}  // namespace quarnel

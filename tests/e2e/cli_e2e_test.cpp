#include <gtest/gtest.h>

#include "e2e/e2e_world.h"
#include "fakes/test_release.h"
#include "game/game_fixture.h"
#include "manifest/native_list.h"
#include "registry_sandbox.h"
#include "scoped_variables.h"
#include "sha256/sha256_file.h"

namespace quarnel::e2e {
namespace {

const std::vector<std::string> kRelease1 = {"--version", "1",      "--package",
                                            "11",        "--game", "Vormi.exe"};

std::string big_file(std::size_t size, char seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 % 253);
  return bytes;
}

// Verified pieces ("c0", "c1", ...) in a piece folder.
std::size_t count_pieces(const std::filesystem::path& folder) {
  std::size_t count = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    count += entry.path().extension().empty() ? 1 : 0;
  }
  return count;
}

class CliEndToEnd : public ::testing::Test {
 protected:
  void install_first_release() {
    world.publish(world.make_source("v1", {{"data.pack", "level data v1"}}), "live", kRelease1);
    world.serve();
    world.write_config(R"(,"args":["-windowed"])");
  }
  // Serves a release whose launcher is the built one with two bytes more; returns its content.
  std::string serve_a_new_launcher() {
    std::string next_launcher = read_text(built("launcher/quarnel-launcher")) + "v2";
    world.publish(world.make_source("v1", {{"QuarnelLauncher.exe", next_launcher}}), "live",
                  {"--version", "1", "--package", "1", "--game", "Vormi.exe", "--launcher",
                   "QuarnelLauncher.exe"});
    world.serve();
    world.write_config();
    return next_launcher;
  }
  std::string report() const { return testing::wait_for_report(world.game.path()); }
  void forget_report() const {
    std::filesystem::remove(world.game.path() / "demo-game-report.txt");
  }

  World world;
};

TEST_F(CliEndToEnd, FirstInstallStartsTheGameThenAnUpToDateRun) {
  install_first_release();
  const RunResult first = world.launch({"--cli", "--lang", "en", "-x", "last one"});
  EXPECT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(first.out,
            "Looking for updates...\nChecking the game files...\nDownloading the update...\n"
            "Installing the files...\nUpdate installed.\nStarting the game...\n");
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(report(), "ticket: valid package=11\narg: -windowed\narg: -x\narg: last one\nfolder: " +
                          world.game.path().string() + "\n");
  EXPECT_EQ(read_text(world.game.path() / "data.pack"), "level data v1");

  forget_report();
  const RunResult second = world.launch({"--cli", "--lang", "en", "--no-start"});
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_EQ(second.out,
            "Looking for updates...\nChecking the game files...\nThe game is up to date.\n");
  EXPECT_FALSE(std::filesystem::exists(world.game.path() / "demo-game-report.txt"));
}

TEST_F(CliEndToEnd, ServerDownOr404StillStartsTheInstalledGame) {
  install_first_release();
  ASSERT_EQ(world.launch({"--cli", "--no-start"}).exit_code, 0);

  world.serve("/updates/live/manifest.json status 404\n");
  const RunResult missing = world.launch({"--cli", "--lang", "en"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err,
            "The update server answered with an error (HTTP 404). Try again in a few minutes.\n");
  EXPECT_TRUE(report().starts_with("ticket: valid package=11\n"));

  forget_report();
  world.stop_server();
  const RunResult down = world.launch({"--cli", "--lang", "en"});
  EXPECT_EQ(down.exit_code, 1);
  EXPECT_TRUE(
      down.err.starts_with("Could not reach the update server. Check your internet and "
                           "try again. (curl 7: "))
      << down.err;
  EXPECT_EQ(down.out, "Looking for updates...\nStarting the game...\n");
  EXPECT_TRUE(report().starts_with("ticket: valid package=11\n"));
}

// Announced by its length or only counted as it arrives, a manifest past 4 MiB is named for
// what it is, and the installed game still starts.
TEST_F(CliEndToEnd, AManifestPastItsBoundIsReportedAsTooLarge) {
  install_first_release();
  ASSERT_EQ(world.launch({"--cli", "--no-start"}).exit_code, 0);
  world.root.write("updates/live/manifest.json", std::string(4194305, ' '));
  for (const std::string faults : {"", "/updates/live/manifest.json whole\n"}) {
    world.serve(faults);
    forget_report();
    const RunResult english = world.launch({"--cli", "--lang", "en"});
    EXPECT_EQ(english.exit_code, 1) << faults;
    EXPECT_EQ(english.err,
              "The update list is invalid. Nothing was installed. (the update list is larger than "
              "4 MiB)\n")
        << faults;
    EXPECT_TRUE(report().starts_with("ticket: valid package=11\n"));
    const RunResult portuguese = world.launch({"--cli", "--no-start", "--lang", "pt"});
    EXPECT_EQ(portuguese.err,
              "A lista de atualização é inválida. Nada foi instalado. (a lista de atualização tem "
              "mais de 4 MiB)\n")
        << faults;
  }
}

// A server that sends the launcher on to plain http is refused at once, for the manifest or a
// file, and the message says so.
TEST_F(CliEndToEnd, ARedirectAwayFromHttpsFailsAtOnceAndSaysSo) {
  install_first_release();
  world.serve("/updates/live/manifest.json redirect\n");
  const RunResult manifest = world.launch({"--cli", "--no-start", "--lang", "en"});
  EXPECT_EQ(manifest.exit_code, 1);
  EXPECT_EQ(manifest.err,
            "Could not reach the update server. Check your internet and try again. (the server "
            "redirected to an address that is not https)\n");
  EXPECT_EQ(world.requests("/updates/live/manifest.json"), 1u);

  const std::string sha = sha256_hex("level data v1");
  const std::string path = "/updates/live/native/" + sha.substr(0, 2) + "/" + sha;
  world.serve(path + " redirect\n");
  const auto started = std::chrono::steady_clock::now();
  const RunResult file = world.launch({"--cli", "--no-start", "--lang", "pt"});
  EXPECT_EQ(file.exit_code, 1);
  EXPECT_EQ(file.err,
            "Falha ao baixar data.pack. Tente de novo. O que já veio não se perde. (o servidor "
            "redirecionou para um endereço que não é https)\n");
  // Five more attempts would have paused 15.5 s between them.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_EQ(world.requests(path), 1u);
  EXPECT_FALSE(std::filesystem::exists(world.game.path() / "data.pack"));
}

// A signed list naming a path with a line break and a terminal's escape: the refusal quotes
// the path with both shown as escapes, so nothing from the list steers the terminal.
TEST_F(CliEndToEnd, ARefusedListedPathIsQuotedWithItsControlCharactersEscaped) {
  testing::TestRelease release;
  release.files = {{"Vormi.exe", "game"}, {"a\nb\x1b[2J.pack", "data"}};
  world.root.write("updates/live/manifest.json", release.manifest_text());
  world.public_key = testing::public_key_hex(testing::TestRelease::kSeed);
  world.serve();
  world.write_config();
  const RunResult refused = world.launch({"--cli", "--no-start", "--lang", "en"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err,
            "The update list is invalid. Nothing was installed. (native: refused path "
            "a\\nb\\x1b[2J.pack: bad file name)\n");
}

TEST_F(CliEndToEnd, ConfigurationErrorsNeverStartTheGame) {
  install_first_release();
  world.game.write("launcher.json", R"({"manifest":"ftp://example/m.json"})");
  const RunResult bad = world.launch({"--cli", "--lang", "en"});
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err,
            "The launcher settings (launcher.json) are invalid. Download the game again from the "
            "website. (manifest must be an https:// URL)\n");

  world.game.write("launcher.json", R"({"manifest":"http://127.0.0.1:1/m.json","public_key":")" +
                                        world.public_key + "\"}");
  const RunResult no_unity = world.launch({"--cli", "--client", "unity"});
  EXPECT_EQ(no_unity.exit_code, 1);
  EXPECT_EQ(no_unity.err,
            "Configuração do launcher inválida (launcher.json). Baixe o jogo de novo no site. (no "
            "Unity client address (unity_manifest))\n");
}

// The folder is refused before anything is read, and in the language the line asks for even
// where "--lang" comes after it.
TEST_F(CliEndToEnd, ARefusedFolderIsReportedInTheLanguageOfTheCommandLine) {
  const ScopedVariables portuguese(
      {{"QUARNEL_LANG", "pt"}, {"LC_ALL", std::nullopt}, {"LANG", std::nullopt}});
  const RunResult refused = world.launch({"--cli", "--dir", "games\nVormi", "--lang", "en"});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "quarnel-launcher: argument 3 names a folder with a control character (such as a "
            "line break)\n");
}

TEST_F(CliEndToEnd, PiecesSurviveFaultsAndResumeWithoutRefetching) {
  const std::string level = big_file(3 * 1048576 + 17, 3);
  world.publish(world.make_source("v1", {{"level.pack", level}}), "live",
                {"--version", "1", "--package", "1", "--game", "Vormi.exe", "--chunk", "1048576"});
  world.serve();
  world.write_config();
  // Find the piece addresses through the first run's requests: the file lives under native/.
  const std::string sha = [&] {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             world.root.path() / "updates" / "live" / "native")) {
      if (entry.is_regular_file() && entry.file_size() == level.size()) {
        return entry.path().filename().string();
      }
    }
    return std::string();
  }();
  ASSERT_FALSE(sha.empty());
  const std::string path = "/updates/live/native/" + sha.substr(0, 2) + "/" + sha;

  // One piece hangs; the run is killed while it waits. The pieces that arrived are verified
  // and kept in the stage.
  world.serve(path + " stall 60000 first 1\n");
  auto running = platform::ChildProcess::start(world.launcher, {"--cli", "--no-start"},
                                               platform::ChildInput::null_device);
  ASSERT_TRUE(running);
  const auto stage = world.game.path() / ".quarnel_launcher" / "stage" / (sha + ".chunks");
  for (int i = 0; i < 600 && count_pieces(stage) < 3; ++i) {
    ASSERT_TRUE(running->wait_for(std::chrono::milliseconds(50)));
  }
  running->terminate();
  ASSERT_EQ(count_pieces(stage), 3u);
  EXPECT_EQ(world.requests(path), 4u);  // three pieces arrived, one hangs

  // The next run fetches only the missing piece.
  world.serve();
  const RunResult resumed = world.launch({"--cli", "--no-start", "--lang", "en"});
  EXPECT_EQ(resumed.exit_code, 0) << resumed.err;
  EXPECT_EQ(read_text(world.game.path() / "level.pack"), level);
  EXPECT_EQ(world.requests(path), 1u);

  // A piece cut short or refused by the server is fetched once more within the run.
  for (const std::string fault : {" cut 10 first 1\n", " status 503 first 1\n"}) {
    std::filesystem::remove(world.game.path() / "level.pack");
    world.serve(path + fault);
    const RunResult repaired = world.launch({"--cli", "--no-start", "--lang", "en"});
    EXPECT_EQ(repaired.exit_code, 0) << repaired.err;
    EXPECT_EQ(read_text(world.game.path() / "level.pack"), level);
    EXPECT_EQ(world.requests(path), 5u) << fault;
  }
}

TEST_F(CliEndToEnd, NewLauncherIsStagedThenPutInPlaceAtTheNextStart) {
  const std::string next_launcher = serve_a_new_launcher();
  const RunResult staged = world.launch({"--cli", "--no-start", "--lang", "en"});
  EXPECT_EQ(staged.exit_code, 0) << staged.err;
  EXPECT_NE(staged.out.find("A new launcher version is ready."), std::string::npos);
  EXPECT_EQ(read_text(world.game.path() / "QuarnelLauncher.new"), next_launcher);

  const RunResult restarted = world.launch({"--cli", "--no-start", "--lang", "en"});
  EXPECT_EQ(restarted.exit_code, 0);
  EXPECT_EQ(read_text(world.launcher), next_launcher);
  EXPECT_TRUE(std::filesystem::exists(world.game.path() / "QuarnelLauncher.old"));
  EXPECT_FALSE(std::filesystem::exists(world.game.path() / "QuarnelLauncher.new"));
}

// In command-line mode the launcher that hands the run to its new program waits for it and ends
// with its code: here the new program cannot reach the server.
TEST_F(CliEndToEnd, HandedOverRunEndsWithTheNewLaunchersCode) {
  const std::string next_launcher = serve_a_new_launcher();
  ASSERT_EQ(world.launch({"--cli", "--no-start"}).exit_code, 0);

  world.stop_server();
  const RunResult handed_over = world.launch({"--cli", "--no-start", "--lang", "en"});
  EXPECT_EQ(handed_over.exit_code, 1);
  EXPECT_TRUE(handed_over.err.starts_with("Could not reach the update server.")) << handed_over.err;
  EXPECT_EQ(read_text(world.launcher), next_launcher);
}

// A replacement killed after the program was moved aside and before the new one took its name
// (where those are two steps) leaves no program. Started under the previous name, the launcher
// puts the verified new program in place and hands the run to it.
TEST_F(CliEndToEnd, LauncherStartedUnderThePreviousNameRepairsAMissingProgram) {
  const std::string next_launcher = serve_a_new_launcher();
  const auto previous = world.game.path() / "QuarnelLauncher.old";
  std::filesystem::rename(world.launcher, previous);
  world.game.write("QuarnelLauncher.new", next_launcher);
  world.game.write("QuarnelLauncher.new.sha256", sha256_hex(next_launcher) + "\n");
  std::filesystem::permissions(world.game.path() / "QuarnelLauncher.new",
                               std::filesystem::perms::owner_all);

  const RunResult repaired = run(previous, {"--cli", "--no-start", "--lang", "en"});
  EXPECT_EQ(repaired.exit_code, 0) << repaired.err;
  EXPECT_EQ(read_text(world.launcher), next_launcher);
  EXPECT_FALSE(std::filesystem::exists(world.game.path() / "QuarnelLauncher.new"));
  EXPECT_FALSE(std::filesystem::exists(world.game.path() / "QuarnelLauncher.new.sha256"));
  // The new program found itself current: nothing was staged again.
  EXPECT_EQ(repaired.out,
            "Looking for updates...\nChecking the game files...\nDownloading the update...\n"
            "Installing the files...\nUpdate installed.\n");
}

// The state a run leaves when it is killed in the middle of the swap: the journal lists the
// moves, the first new file is in place with its old one in the backup folder, the second has
// not moved yet. The next run puts the old file back, then installs the release properly.
TEST_F(CliEndToEnd, RunKilledDuringTheSwapIsRepairedByTheNextRun) {
  install_first_release();
  ASSERT_EQ(world.launch({"--cli", "--no-start"}).exit_code, 0);
  const std::string game = read_text(world.game.path() / "Vormi.exe");
  world.publish(world.make_source("v2", {{"data.pack", "level data v2"}}), "live",
                {"--version", "2", "--package", "12", "--game", "Vormi.exe"});

  const auto data = world.game.path() / ".quarnel_launcher";
  const std::string new_sha = sha256_hex("level data v2");
  world.game.write(".quarnel_launcher/journal.json",
                   R"({"files":[{"had_old":true,"path":"data.pack","sha":")" + new_sha +
                       R"("},{"had_old":true,"path":"Vormi.exe","sha":")" + sha256_hex(game) +
                       R"("}]})");
  std::filesystem::create_directories(data / "backup");
  std::filesystem::rename(world.game.path() / "data.pack", data / "backup" / "data.pack");
  world.game.write("data.pack", "level data v2");

  const RunResult repaired = world.launch({"--cli", "--no-start", "--lang", "en"});
  EXPECT_EQ(repaired.exit_code, 0) << repaired.err;
  EXPECT_EQ(read_text(world.game.path() / "data.pack"), "level data v2");
  EXPECT_EQ(read_text(world.game.path() / "Vormi.exe"), game);
  EXPECT_FALSE(std::filesystem::exists(data / "journal.json"));
  EXPECT_FALSE(std::filesystem::exists(data / "backup"));
  EXPECT_EQ(read_text(data / "state.json"), R"({"package":12,"version":2})");
}

TEST_F(CliEndToEnd, UnityClientFromItsOwnTree) {
  install_first_release();
  world.write_config();
  const RunResult unpublished = world.launch({"--cli", "--client", "unity", "--lang", "en"});
  EXPECT_EQ(unpublished.exit_code, 1);
  EXPECT_EQ(unpublished.err, "The Unity client has not been published yet. Use the main client.\n");
  EXPECT_EQ(unpublished.out, "Looking for updates...\n");

  world.publish(world.make_source("unity", {{"Data/level 1/map.bin", "map"}}, "VormiUnity.exe"),
                "unity",
                {"--version", "1", "--package", "2", "--game", "VormiUnity.exe", "--layout", "tree",
                 "--dev"});
  const RunResult dev = world.launch({"--cli", "--client", "unity", "--lang", "en"});
  EXPECT_EQ(dev.exit_code, 1);
  EXPECT_TRUE(dev.err.starts_with("The published Unity client is a development build"));

  const RunResult allowed =
      world.launch({"--cli", "--client", "unity", "--allow-dev-unity", "--lang", "en"});
  EXPECT_EQ(allowed.exit_code, 0) << allowed.err;
  EXPECT_EQ(read_text(world.game.path() / "unity" / "Data" / "level 1" / "map.bin"), "map");
  EXPECT_TRUE(
      testing::wait_for_report(world.game.path() / "unity").starts_with("ticket: missing\n"));
}

// A .curlrc that would put the headers into every body and send everything to a dead proxy.
TEST_F(CliEndToEnd, ThePlayersCurlrcChangesNoTransfer) {
  install_first_release();
  TempFolder home;
  home.write(".curlrc", "include\nproxy = http://127.0.0.1:9\n");
  const std::string folder = home.path().string();
  const ScopedVariables curlrc_found_here(
      {{"HOME", folder}, {"XDG_CONFIG_HOME", folder}, {"CURL_HOME", folder}});
  const RunResult installed = world.launch({"--cli", "--no-start", "--lang", "en"});
  EXPECT_EQ(installed.exit_code, 0) << installed.err;
  EXPECT_EQ(read_text(world.game.path() / "data.pack"), "level data v1");
}

// As many files as a tree may list: the signed manifest is far beyond 64 KiB.
TEST_F(CliEndToEnd, AUnityReleaseOfTheMostFilesATreeMayListInstalls) {
  install_first_release();
  std::map<std::string, std::string> files;
  for (std::size_t i = 0; files.size() + 1 < kMaxTreeFiles; ++i) {
    files["Data/part " + std::to_string(i / 64) + "/asset" + std::to_string(i) + ".bin"] =
        "asset " + std::to_string(i);
  }
  world.publish(
      world.make_source("unity", files, "VormiUnity.exe"), "unity",
      {"--version", "1", "--package", "2", "--game", "VormiUnity.exe", "--layout", "tree"});
  ASSERT_GT(std::filesystem::file_size(world.root.path() / "updates" / "unity" / "manifest.json"),
            65536u * 4);
  const RunResult installed =
      world.launch({"--cli", "--no-start", "--client", "unity", "--lang", "en"});
  ASSERT_EQ(installed.exit_code, 0) << installed.err;
  std::size_t arrived = 0;
  for (const auto& [path, content] : files) {
    arrived += read_text(world.game.path() / "unity" / path) == content ? 1 : 0;
  }
  EXPECT_EQ(arrived, files.size());
}

TEST_F(CliEndToEnd, LocalStartWithAndWithoutBuild) {
  install_first_release();
  ASSERT_EQ(world.launch({"--cli", "--no-start"}).exit_code, 0);
  EXPECT_EQ(world.launch({"--play-local", "--build", "7"}).exit_code, 0);
  EXPECT_TRUE(report().starts_with("ticket: valid package=7\n"));
  forget_report();
  EXPECT_EQ(world.launch({"--play-local"}).exit_code, 0);
  EXPECT_TRUE(report().starts_with("ticket: valid package=11\n"));

  // A game folder given relative to the working folder.
  forget_report();
  const auto relative = std::filesystem::relative(world.game.path()).string();
  EXPECT_EQ(world.launch({"--play-local", "--dir", relative}).exit_code, 0);
  EXPECT_TRUE(report().starts_with("ticket: valid package=11\n"));
  forget_report();
  EXPECT_EQ(world.launch({"--cli", "--dir", relative}).exit_code, 0);
  EXPECT_TRUE(report().starts_with("ticket: valid package=11\n"));

  std::filesystem::remove(world.game.path() / "Vormi.exe");
  const RunResult missing = world.launch({"--play-local", "--lang", "en"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err,
            "The game program (Vormi.exe) is not in the folder. Update or download the game "
            "again.\n");
}

// Without a display the question cannot be asked: nothing happens unless "--yes" was given.
TEST_F(CliEndToEnd, UninstallAsksOrTakesYesAndRefusesAFolderThatIsNotAnInstallation) {
  ChildRegistrySandbox registry;
  const char* display = std::getenv("DISPLAY");
  const std::optional<std::string> saved_display =
      display ? std::optional<std::string>(display) : std::nullopt;
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  install_first_release();
  ASSERT_EQ(world.launch({"--cli", "--no-start"}).exit_code, 0);
  world.game.write("saves/slot1.sav", "the player's");

  const RunResult unasked = world.launch({"--uninstall", "--lang", "en"});
  EXPECT_EQ(unasked.exit_code, 1);
  EXPECT_NE(unasked.err.find("add --yes"), std::string::npos) << unasked.err;
  EXPECT_TRUE(std::filesystem::exists(world.game.path() / "data.pack"));

  const auto project = world.work.path() / "project";
  world.work.write("project/unity/Assets/scene.unity", "mine");
  const RunResult refused =
      world.launch({"--uninstall", "--yes", "--lang", "en", "--dir", project.string()});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("is not a Quarnel of Vormi installation"), std::string::npos);
  EXPECT_EQ(read_text(project / "unity" / "Assets" / "scene.unity"), "mine");
  EXPECT_TRUE(std::filesystem::exists(world.launcher));

  const RunResult removed = world.launch({"--uninstall", "--yes"});
  EXPECT_EQ(removed.exit_code, 0) << removed.err;
  EXPECT_TRUE(removed.out.starts_with("removed ")) << removed.out;
  EXPECT_FALSE(std::filesystem::exists(world.game.path() / "data.pack"));
  EXPECT_FALSE(std::filesystem::exists(world.game.path() / "launcher.json"));
  // The delayed command removes the program a moment after the launcher ended.
  for (int i = 0; i < 100 && std::filesystem::exists(world.launcher); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_FALSE(std::filesystem::exists(world.launcher));
  EXPECT_EQ(read_text(world.game.path() / "saves" / "slot1.sav"), "the player's");
  if (saved_display) ::setenv("DISPLAY", saved_display->c_str(), 1);
}

// A display that cannot be reached must end the run with an error, not leave a window drawn
// into memory that nobody sees and that never ends.
TEST_F(CliEndToEnd, WindowRunWithoutAReachableDisplayEndsWithAnError) {
  install_first_release();
  const std::filesystem::path no_runtime_folder = world.work.path() / "no-runtime";
  const ScopedVariables unreachable({{"DISPLAY", ":1999"},
                                     {"WAYLAND_DISPLAY", std::nullopt},
                                     {"SDL_VIDEODRIVER", std::nullopt},
                                     {"XDG_RUNTIME_DIR", no_runtime_folder.string()},
                                     // The graphics libraries keep memory to the end.
                                     {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
  const RunResult run = world.launch({"--lang", "en"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("no display to show the window on"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace quarnel::e2e

/*
 * Runs uninstall() against a complete fake installation in a temporary folder and checks what
 * goes, what stays, the exit code and the printed text. The fixture builds the game tree, two
 * owned.json lists, shortcuts and the registry entry, and replaces the question and the delayed
 * removal with lambdas that record their calls. A test then changes a condition, such as the
 * answer, a held lock or a missing list, and starts the removal. Results are judged from the
 * returned struct, the recorded calls, two string streams, the sandboxed registry and the files
 * left on disk.
 */
#include "windows_integration/uninstall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "config/data_folder.h"
#include "install/run_lock.h"
#include "platform/shell/registry.h"
#include "registry_sandbox.h"
#include "text/setup_texts.h"
#include "windows_integration/shortcuts.h"
#include "windows_integration/uninstall_entry.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

// Every path below the root, relative, sorted; links are listed, not entered.
std::vector<std::string> listing(const fs::path& root) {
  std::vector<std::string> paths;
  // The iterator does not follow directory links by default, so the installed tree yields
  // unity/linked but no unity/linked/evil.exe.
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    paths.push_back(it->path().lexically_relative(root).generic_string());
  }
  // Directory order is unspecified; sorting makes two listings comparable. Capitals sort before
  // small letters, hence QuarnelLauncher.exe ahead of readme.txt in the expected lists.
  std::sort(paths.begin(), paths.end());
  return paths;
}

// An installed game with the user's own files in it, shortcuts and the registry entry.
class UninstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // set_shell_folder() and register_uninstall() work through this environment, so it has to be
    // set before they run.
    system.environment = registry.environment();
    game = root.path() / "game";
    for (const char* name :
         {"Game.exe", "data.pack", "engine.dll", "readme.txt", "QuarnelLauncher.exe",
          "launcher.json", "launcher.json.bak", ".quarnel_launcher/settings.json",
          ".quarnel_launcher/stage/x", "vormi_update/old.exe", "unity/Data/level.bin",
          "unity/VormiUnity.exe", "unity/mine.txt", "saves/slot1.sav", "sub/x.dll"}) {
      root.write(fs::path("game") / name, "x");
    }
    root.write("outside/evil.exe", "not the game's");
    root.write("outside/evil.txt", "not the game's");
    // The list mixes names that may go with names that must not. Game.exe, data.pack and
    // engine.dll are removed; the path with "..", the nested sub/x.dll and readme.txt stay. The
    // launcher's own name in capitals is left to the delayed removal, 42 is not a name, and
    // missing.dll has no file behind it.
    root.write("game/.quarnel_launcher/owned.json",
               R"({"files":["Game.exe","data.pack","../outside/evil.exe","sub/x.dll",)"
               R"("readme.txt","QUARNELLAUNCHER.EXE",42,"missing.dll","engine.dll"]})");
    // Paths here are relative to the unity folder. Unlike in the game's list, a nested name is
    // acceptable: Data/level.bin goes.
    root.write(
        "game/unity/.quarnel_launcher/owned.json",
        R"({"files":["Data/level.bin","VormiUnity.exe","../outside/evil.exe","linked/evil.exe",)"
        R"("linked/evil.txt"]})");
    // A link inside the Unity folder that points outside must not lead the removal there.
    fs::create_directory_symlink(root.path() / "outside", game / "unity" / "linked");

    desktop = root.path() / "Desktop";
    programs = root.path() / "Programs";
    set_shell_folder("Desktop", desktop);
    set_shell_folder("Programs", programs);
    ASSERT_TRUE(make_shortcut(desktop, game / "QuarnelLauncher.exe", game));
    ASSERT_TRUE(make_shortcut(programs, game / "QuarnelLauncher.exe", game));
    ASSERT_TRUE(
        register_uninstall(system.environment, {"Quarnel of Vormi", "0.1.0", "Quarnel of Vormi",
                                                game, game / "QuarnelLauncher.exe", 100}));

    // Stands in for the user: true is yes, false is no, nullopt means the question could not be
    // shown. A call appends the title and then the question, so one question leaves two entries in
    // asked.
    system.ask = [this](std::string_view title, std::string_view question) -> std::optional<bool> {
      asked.emplace_back(title);
      asked.emplace_back(question);
      return answer;
    };
    // Only notes the request, so QuarnelLauncher.exe is still on disk after a successful run and
    // shows up in the listings.
    system.leave_delayed_removal = [this](const fs::path& program, const fs::path& folder) {
      delayed.emplace_back(program, folder);
    };
    system.out = &out;
    system.err = &err;
  }

  // Takes the folder from the game member, so a test redirects the removal by assigning game
  // first. The program is separate because the launcher may run from another folder.
  UninstallResult run(const fs::path& program, Lang lang = Lang::en, bool assume_yes = false) {
    return uninstall(UninstallRequest{game, program, lang, assume_yes}, system);
  }

  // Points a shell folder at the temporary tree, so the shortcuts are made and looked for there.
  // It returns void because the ASSERT macros need that.
  void set_shell_folder(const char* name, const fs::path& folder) {
    auto key = platform::UserRegistryKey::create(system.environment, kShellFoldersKey);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->set_text(name, folder.string()));
  }

  RegistrySandbox registry;
  TempFolder root;
  fs::path game;
  fs::path desktop;
  fs::path programs;
  UninstallSystem system;
  // Read when the question is asked, so a test can still change it after SetUp().
  std::optional<bool> answer = true;
  std::vector<std::string> asked;
  std::vector<std::pair<fs::path, fs::path>> delayed;
  std::ostringstream out;
  std::ostringstream err;
};

// The removed items are compared in order: the game's owned files, its launcher and update
// folders, the unity files and launcher folder, the two launcher.json files, then the shortcuts.
// Together they make the 12 that is printed. Shortcuts appear as full paths because they lie
// outside the game folder.
TEST_F(UninstallTest, YesRemovesExactlyWhatTheLauncherPutThereAndKeepsTheUsersFiles) {
  const auto result = run(game / "QuarnelLauncher.exe");

  const std::vector<std::string> expected = {"Game.exe",
                                             "data.pack",
                                             "engine.dll",
                                             ".quarnel_launcher/",
                                             "vormi_update/",
                                             "unity/Data/level.bin",
                                             "unity/VormiUnity.exe",
                                             "unity/.quarnel_launcher/",
                                             "launcher.json",
                                             "launcher.json.bak",
                                             (desktop / "Quarnel of Vormi.lnk").string(),
                                             (programs / "Quarnel of Vormi.lnk").string()};
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.removed, expected);
  EXPECT_EQ(out.str(), "removed 12 item(s)\n");
  // readme.txt and sub/x.dll are named in owned.json and still stay: being listed is not enough.
  EXPECT_EQ(listing(game), (std::vector<std::string>{"QuarnelLauncher.exe", "readme.txt", "saves",
                                                     "saves/slot1.sav", "sub", "sub/x.dll", "unity",
                                                     "unity/linked", "unity/mine.txt"}));
  EXPECT_EQ(root.read("outside/evil.exe"), "not the game's");
  // A name the path rules allow, reached through the link: only the link guard keeps it.
  EXPECT_EQ(root.read("outside/evil.txt"), "not the game's");
  EXPECT_TRUE(fs::is_empty(desktop));
  EXPECT_TRUE(fs::is_empty(programs));
  EXPECT_EQ(platform::read_user_text(system.environment, kUninstallKey, "DisplayName"),
            std::nullopt);
  EXPECT_EQ(platform::read_user_text(system.environment, kProductKey, "InstallDir"), std::nullopt);
  // ASSERT rather than EXPECT, because the next lines index delayed[0], which must exist.
  ASSERT_EQ(delayed.size(), 1u);
  EXPECT_EQ(delayed[0].first, game / "QuarnelLauncher.exe");
  EXPECT_EQ(delayed[0].second, game);
  EXPECT_EQ(asked, (std::vector<std::string>{
                       std::string(setup_text(SetupText::UninstallTitle, Lang::en)),
                       std::string(setup_text(SetupText::UninstallQuestion, Lang::en))}));
}

TEST_F(UninstallTest, WaitsForARunThatHoldsEitherClientsFolderAndRefusesWhileItIsHeld) {
  // Either lock alone must stop the uninstall, so the folders are locked in turn. The lock lives
  // in the loop body and is let go before the next pass.
  for (const fs::path& client : {game, game / "unity"}) {
    auto update = lock_for_update(DataFolder(client), std::chrono::milliseconds(0));
    ASSERT_TRUE(update);
    // Without this the second pass would also see the first pass's message, and the exact
    // comparison would fail.
    err.str("");
    // The last value is the longest wait for the lock. The test holds it throughout, so the call
    // has to give up after 100 ms; the yes given in advance keeps the question out of it.
    const auto refused = uninstall(UninstallRequest{game, game / "QuarnelLauncher.exe", Lang::en,
                                                    true, std::chrono::milliseconds(100)},
                                   system);
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_TRUE(refused.removed.empty());
    // The message names the game folder even when the lock is held in unity.
    EXPECT_EQ(err.str(), "quarnel-launcher: another launcher is updating the game in " +
                             game.string() +
                             ". Nothing was removed; try again once it has finished.\n");
    EXPECT_TRUE(fs::exists(game / "Game.exe"));
    EXPECT_TRUE(fs::exists(game / "unity" / "VormiUnity.exe"));
    EXPECT_TRUE(fs::exists(game / ".quarnel_launcher" / "stage" / "x"));
  }

  // Once the run lets go, a waiting uninstall goes ahead.
  auto update = lock_for_update(DataFolder(game), std::chrono::milliseconds(0));
  ASSERT_TRUE(update);
  // Assigning over update lets go of the game's lock after 300 ms. The lambda captures it by
  // reference, so the main thread must not touch it before join().
  std::thread run_ends([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    update = lock_for_update(DataFolder(root.path() / "missing"), std::chrono::milliseconds(0));
  });
  const auto started = std::chrono::steady_clock::now();
  // 30 seconds is far above the 300 ms hold, so a slow machine does not turn the wait into a
  // refusal.
  const auto result = uninstall(UninstallRequest{game, game / "QuarnelLauncher.exe", Lang::en, true,
                                                 std::chrono::seconds(30)},
                                system);
  run_ends.join();
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_FALSE(fs::exists(game / "Game.exe"));
  EXPECT_FALSE(fs::exists(game / ".quarnel_launcher"));
  EXPECT_FALSE(fs::exists(game / "unity" / ".quarnel_launcher"));
}

// A game that still runs (or any program) may hold a file: nothing goes until none is held.
TEST_F(UninstallTest, AFileHeldByAnotherProgramIsNamedAndNothingIsRemoved) {
  // Reports one file as held without a real lock; other paths get the default result, which counts
  // as not held. The held file comes after Game.exe in the removal order, so checking file by file
  // during the removal would already have deleted something.
  system.held_files.wait = [](const fs::path& path, std::chrono::steady_clock::time_point,
                              std::stop_token, const platform::HeldFileWaiting&) {
    platform::RetryResult result;
    if (path.filename() == "VormiUnity.exe") {
      result.error = std::error_code(32, std::system_category());
      result.held = true;
    }
    return result;
  };
  system.held_files.holders = [](const fs::path&) {
    return std::vector<platform::FileHolder>{{"VormiUnity.exe", 31}};
  };
  // Listing the root instead of the game folder covers the shortcuts in Desktop and Programs too.
  const auto before = listing(root.path());
  const auto refused = run(game / "QuarnelLauncher.exe", Lang::en, true);
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_TRUE(refused.removed.empty());
  EXPECT_EQ(listing(root.path()), before);
  EXPECT_TRUE(delayed.empty());
  EXPECT_EQ(err.str(),
            "quarnel-launcher: unity/VormiUnity.exe is open in another program (VormiUnity.exe, "
            "PID 31). Nothing was removed; close it, then uninstall again.\n");
  EXPECT_EQ(platform::read_user_text(system.environment, kUninstallKey, "DisplayName"),
            "Quarnel of Vormi");
}

TEST_F(UninstallTest, AUnityFolderWithOnlyTheClientsFilesGoesWhole) {
  // With the user's file and the link gone, only the client's own files are left in unity.
  // Removing the link leaves its target alone.
  fs::remove(game / "unity" / "mine.txt");
  fs::remove(game / "unity" / "linked");
  const auto result = run(game / "QuarnelLauncher.exe");
  EXPECT_NE(std::find(result.removed.begin(), result.removed.end(), "unity/"),
            result.removed.end());
  EXPECT_FALSE(fs::exists(game / "unity"));
}

TEST_F(UninstallTest, NoChangesNothing) {
  answer = false;
  const auto before = listing(root.path());
  const auto result = run(game / "QuarnelLauncher.exe", Lang::pt);
  // Saying no is a valid outcome, so the exit code is 0, unlike the 1 for a question that cannot
  // be shown.
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(result.removed.empty());
  EXPECT_EQ(listing(root.path()), before);
  EXPECT_EQ(platform::read_user_text(system.environment, kUninstallKey, "DisplayName"),
            "Quarnel of Vormi");
  EXPECT_TRUE(delayed.empty());
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(asked.front(), setup_text(SetupText::UninstallTitle, Lang::pt));
}

TEST_F(UninstallTest, AQuestionThatCannotBeShownRemovesNothingAndFailsUnlessYesWasGiven) {
  answer = std::nullopt;
  const auto before = listing(root.path());
  const auto refused = run(game / "QuarnelLauncher.exe");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(listing(root.path()), before);
  EXPECT_TRUE(delayed.empty());
  EXPECT_EQ(err.str(),
            "quarnel-launcher: the uninstall question cannot be shown here (no display). Nothing "
            "was removed. To uninstall without the question, add --yes.\n");

  // The first run may have recorded its question. The answer is still nullopt, so success can only
  // come from the yes in the request, and the full 12 items show that the refused run took
  // nothing.
  asked.clear();
  const auto scripted = run(game / "QuarnelLauncher.exe", Lang::en, true);
  EXPECT_EQ(scripted.exit_code, 0);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(scripted.removed.size(), 12u);
  EXPECT_FALSE(fs::exists(game / "launcher.json"));
}

TEST_F(UninstallTest, AFolderThatIsNotAnInstallationIsRefusedBeforeTheQuestion) {
  // A player's own project with a "unity" folder, and the launcher run from elsewhere. The
  // folder's name holds a terminal's escape, which the message shows instead of obeying.
  game = root.path() / "project\x1b[2J";
  root.write("project\x1b[2J/unity/Assets/scene.unity", "mine");
  root.write("project\x1b[2J/Game.exe", "mine");
  const auto before = listing(root.path());
  const auto result = run(root.path() / "Downloads" / "QuarnelLauncher.exe");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(delayed.empty());
  EXPECT_EQ(listing(root.path()), before);
  EXPECT_EQ(platform::read_user_text(system.environment, kUninstallKey, "DisplayName"),
            "Quarnel of Vormi");
  EXPECT_EQ(err.str(),
            "quarnel-launcher: " + (root.path() / "project").string() +
                "\\x1b[2J is not a Quarnel of Vormi installation (it has no launcher.json and "
                "no .quarnel_launcher folder). Nothing was removed.\n");
}

TEST_F(UninstallTest, WithoutOwnedListTheLauncherFoldersFilesShortcutsAndEntryStillGo) {
  // Only the game's list goes; the one in unity stays. That takes Game.exe, data.pack and
  // engine.dll off the usual 12 items and leaves 9.
  fs::remove(game / ".quarnel_launcher" / "owned.json");
  const auto result = run(root.path() / "elsewhere" / "Launcher.exe");
  EXPECT_EQ(result.removed.size(), 9u);
  EXPECT_TRUE(fs::exists(game / "Game.exe"));
  EXPECT_TRUE(fs::exists(game / "unity" / "mine.txt"));
  EXPECT_FALSE(fs::exists(game / "launcher.json"));
  EXPECT_EQ(platform::read_user_text(system.environment, kUninstallKey, "DisplayName"),
            std::nullopt);
  // A launcher run from elsewhere with "--dir" stays; the copy inside the game folder goes.
  ASSERT_EQ(delayed.size(), 1u);
  EXPECT_EQ(delayed[0].first, game / "QuarnelLauncher.exe");
  EXPECT_EQ(delayed[0].second, game);
}

TEST_F(UninstallTest, AFolderLinkInPlaceOfTheUnityFolderIsLeftAlone) {
  // remove_all() deletes the inner link without following it, so the outside folder is still
  // complete for the new link.
  fs::remove_all(game / "unity");
  fs::create_directory_symlink(root.path() / "outside", game / "unity");
  const auto result = run(game / "QuarnelLauncher.exe");
  EXPECT_EQ(std::find_if(result.removed.begin(), result.removed.end(),
                         [](const std::string& item) { return item.starts_with("unity"); }),
            result.removed.end());
  EXPECT_TRUE(fs::is_symlink(game / "unity"));
  EXPECT_EQ(root.read("outside/evil.exe"), "not the game's");
}

TEST_F(UninstallTest, ARelativeGameFolderReachesTheDelayedRemovalAsAnAbsolutePath) {
  const fs::path before = fs::current_path();
  fs::current_path(game);
  (void)uninstall(UninstallRequest{".", "QuarnelLauncher.exe", Lang::en, false}, system);
  // The working folder belongs to the whole process, so it is put back before the assertions,
  // which may leave the test early.
  fs::current_path(before);
  ASSERT_EQ(delayed.size(), 1u);
  // canonical() also resolves links in the temporary path. It needs an existing folder, which
  // holds because the user's files keep the game folder in place.
  EXPECT_EQ(delayed[0].first, fs::canonical(game) / "QuarnelLauncher.exe");
  EXPECT_EQ(delayed[0].second, fs::canonical(game));
}

}  // namespace
}  // namespace quarnel

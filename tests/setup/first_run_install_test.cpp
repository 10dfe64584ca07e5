/*
 * Runs whole first installs into a temporary folder, with a sandboxed registry and with the
 * profile folders redirected by environment variables. Each test builds a request, changes the one
 * field it is about, runs the install and then reads back the files, shortcuts and registry
 * values. The failure cases together pin down the order of the steps: judge the configuration and
 * folder, create the folder, copy the launcher under a .new name, rename it, write launcher.json,
 * and only then write the uninstall entry. The last test runs the same install as a job that
 * answers over a channel.
 */
#include "setup/first_run_install.h"

#include <gtest/gtest.h>

#include "build_settings.h"
#include "config/data_folder.h"
#include "config/launcher_config.h"
#include "config/setup_template.h"
#include "fakes/no_thread.h"
#include "install/trusted_key.h"
#include "platform/shell/registry.h"
#include "registry_sandbox.h"
#include "result_matchers.h"
#include "windows_integration/shortcuts.h"
#include "windows_integration/uninstall_entry.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;
using testing::HasError;
using testing::IsOk;

// Gives each test its own registry and folder tree, so an entry or file found afterwards was put
// there by that test.
class FirstRunInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source has a browser-style name with a blank and brackets, to show that the installed
    // name does not depend on it. Its 5000 equal bytes make the copy and the recorded size easy to
    // check.
    program = root.write("download/quarnel-setup (1).exe", std::string(5000, 'P'));
    fs::create_directories(root.path() / "profile" / "Desktop");
    fs::create_directories(root.path() / "appdata");
    environment = registry.environment();
    // Both variables point below root, so the desktop and Start Menu shortcuts land in the
    // temporary folder and not in the profile of whoever runs the tests.
    environment.set("USERPROFILE", (root.path() / "profile").string());
    environment.set("APPDATA", (root.path() / "appdata").string());
  }

  // One flag switches both shortcuts. The configuration is the built-in one and no signer is
  // given; tests that need others set these fields on the returned request.
  FirstRunRequest request(const fs::path& folder, bool shortcuts = true) const {
    return {program, folder.string(), shortcuts, shortcuts, default_config_text(), std::nullopt};
  }

  RegistrySandbox registry;
  TempFolder root;
  fs::path program;
  Environment environment;
};

TEST_F(FirstRunInstallTest, InstallsTheLauncherItsConfigurationShortcutsAndEntry) {
  const fs::path folder = root.path() / "Games" / "Quarnel of Vormi";
  const auto result = run_first_install(request(folder), environment);
  ASSERT_THAT(result, IsOk());

  EXPECT_EQ(result->program, folder / "QuarnelLauncher.exe");
  // root.read takes a path relative to root, while the install reports an absolute one.
  EXPECT_EQ(root.read(fs::relative(result->program, root.path())), std::string(5000, 'P'));
  // The launcher is copied under this temporary name first; after a successful install the rename
  // has used it up.
  EXPECT_FALSE(fs::exists(folder / "QuarnelLauncher.exe.new"));
  EXPECT_EQ(root.read(fs::relative(folder / "launcher.json", root.path())), default_config_text());
  const std::vector<fs::path> shortcuts = {
      root.path() / "profile" / "Desktop" / "Quarnel of Vormi.lnk",
      root.path() / "appdata" / "Microsoft" / "Windows" / "Start Menu" / "Programs" /
          "Quarnel of Vormi.lnk"};
  // Compared as a whole list, so the order matters: the desktop comes first, then the Start Menu.
  EXPECT_EQ(result->shortcuts, shortcuts);
  for (const auto& shortcut : shortcuts) EXPECT_TRUE(fs::is_regular_file(shortcut));

  EXPECT_EQ(platform::read_user_text(environment, kUninstallKey, "InstallLocation"),
            folder.string());
  // The program path is quoted because the folder name contains blanks; without the quotes the
  // command would be split at the first one.
  EXPECT_EQ(platform::read_user_text(environment, kUninstallKey, "UninstallString"),
            "\"" + (folder / "QuarnelLauncher.exe").string() + "\" --uninstall");
  // The size is recorded in whole KiB, rounded down.
  EXPECT_EQ(platform::read_user_number(environment, kUninstallKey, "EstimatedSize"),
            4u);  // 5000 / 1024
  EXPECT_EQ(platform::read_user_text(environment, kUninstallKey, "DisplayVersion"),
            build::kLauncherVersion);
  EXPECT_EQ(platform::read_user_text(environment, kProductKey, "InstallDir"), folder.string());
}

// A studio's build writes its own launcher.json, made from its template, byte for byte.
TEST_F(FirstRunInstallTest, WritesTheStudiosOwnConfiguration) {
  const auto studio = setup_config_from_template(
      R"({"game": "Starfall.exe", "args": ["-fullscreen"], "links": {"wiki": ""}})",
      build::kPublisherOrigin, build::kPublicKeyHex);
  ASSERT_TRUE(studio) << studio.error();
  FirstRunRequest asked = request(root.path() / "Starfall", false);
  asked.config_text = studio.value();
  ASSERT_THAT(run_first_install(asked, environment), IsOk());
  EXPECT_EQ(root.read("Starfall/launcher.json"), studio.value());
  // Reading the file back through the launcher's own parser shows that the written text is also
  // usable. The template names no manifest, so its address has to come from the publisher origin.
  const auto read = parse_config(root.read("Starfall/launcher.json"), root.path() / "Starfall");
  ASSERT_TRUE(read) << read.error().text;
  EXPECT_EQ(read->game, "Starfall.exe");
  EXPECT_EQ(read->args, std::vector<std::string>{"-fullscreen"});
  EXPECT_EQ(read->manifest, std::string(build::kPublisherOrigin) + "/updates/live/manifest.json");
}

TEST_F(FirstRunInstallTest, AConfigurationTheLauncherRefusesStopsBeforeTheDisk) {
  FirstRunRequest asked = request(root.path() / "Starfall", false);
  // There is no manifest and the key is a single byte; the error names the manifest.
  asked.config_text = R"({"public_key": "00"})";
  const auto result = run_first_install(asked, environment);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, UpdateError::Kind::Config);
  EXPECT_EQ(result.error().text, "manifest");
  // The configuration is judged before the folder is created, so a refusal leaves no trace on the
  // disk.
  EXPECT_FALSE(fs::exists(root.path() / "Starfall"));
}

TEST_F(FirstRunInstallTest, TheKeyTheSizeCheckEndedOnIsRecordedOnlyWhenItMovedOn) {
  const auto config = parse_config(default_config_text(), root.path());
  ASSERT_TRUE(config);
  const Ed25519PublicKey built_in = config->public_key;
  Ed25519PublicKey handed_over = built_in;
  // One flipped bit is enough to make it a different key; it is only stored and compared here,
  // never used to verify anything.
  handed_over[0] ^= 1;

  FirstRunRequest same = request(root.path() / "same", false);
  same.signer = built_in;
  ASSERT_THAT(run_first_install(same, environment), IsOk());
  // A signer equal to the key in launcher.json adds nothing, so no key file is written.
  EXPECT_FALSE(fs::exists(DataFolder(root.path() / "same").trusted_key()));

  FirstRunRequest moved = request(root.path() / "moved", false);
  moved.signer = handed_over;
  ASSERT_THAT(run_first_install(moved, environment), IsOk());
  // launcher.json stays the built-in one; the installation starts from the key it was given.
  EXPECT_EQ(root.read("moved/launcher.json"), default_config_text());
  // The built-in key is passed along as well; getting handed_over back shows that the recorded key
  // takes precedence over it.
  EXPECT_EQ(read_trusted_key(DataFolder(root.path() / "moved"), built_in), handed_over);
}

TEST_F(FirstRunInstallTest, ReinstallingReplacesTheLauncherAndConfigurationAndKeepsTheRest) {
  const fs::path folder = root.path() / "Q";
  // The existing launcher.json makes the folder count as an earlier installation; without it the
  // other files would get the folder refused.
  root.write("Q/launcher.json", "{\"old\":true}");
  root.write("Q/QuarnelLauncher.exe", "old launcher");
  root.write("Q/Vormi.exe", "the game");
  root.write("Q/saves/slot1.sav", "mine");
  ASSERT_THAT(run_first_install(request(folder, false), environment), IsOk());
  EXPECT_EQ(root.read("Q/QuarnelLauncher.exe"), std::string(5000, 'P'));
  EXPECT_EQ(root.read("Q/launcher.json"), default_config_text());
  EXPECT_EQ(root.read("Q/Vormi.exe"), "the game");
  EXPECT_EQ(root.read("Q/saves/slot1.sav"), "mine");
}

TEST_F(FirstRunInstallTest, WithoutShortcutsNoneIsMadeButTheEntryIsWritten) {
  const auto result = run_first_install(request(root.path() / "Q", false), environment);
  ASSERT_THAT(result, IsOk());
  EXPECT_TRUE(result->shortcuts.empty());
  // The list in the result could be empty although a file was made, so the desktop folder itself
  // is checked too.
  EXPECT_TRUE(fs::is_empty(root.path() / "profile" / "Desktop"));
  EXPECT_EQ(platform::read_user_text(environment, kUninstallKey, "DisplayName"),
            "Quarnel of Vormi");
}

TEST_F(FirstRunInstallTest, AnUnwritableRegistryDoesNotFailTheInstall) {
  // A plain file blocks the folder the registry values would be stored in, so writing them fails.
  // The install still succeeds and makes both shortcuts.
  registry.folder().write("quarnel-of-vormi", "a file where the store's folder belongs");
  const auto result = run_first_install(request(root.path() / "Q"), environment);
  ASSERT_THAT(result, IsOk());
  EXPECT_EQ(result->shortcuts.size(), 2u);
}

TEST_F(FirstRunInstallTest, EachFailingStepReportsItsDetailAndLeavesWhatItSays) {
  // A folder with foreign files and no sign of an earlier installation is refused before anything
  // is copied into it.
  root.write("busy/photo.jpg", "x");
  auto result = run_first_install(request(root.path() / "busy"), environment);
  EXPECT_THAT(result, HasError(UpdateError::disk((root.path() / "busy").string() +
                                                 ": not a folder the game can be installed in")));
  EXPECT_FALSE(fs::exists(root.path() / "busy" / "QuarnelLauncher.exe.new"));

  // No folder can be created below a plain file, so the step after the folder check fails.
  root.write("blocker", "a file where a folder belongs");
  result = run_first_install(request(root.path() / "blocker" / "Q"), environment);
  ASSERT_THAT(result, HasError(UpdateError::Kind::Disk));
  EXPECT_TRUE(result.error().text.starts_with("create the game folder: ")) << result.error().text;

  // The source is missing, which shows up only when copying; the folder created just before stays
  // behind.
  FirstRunRequest missing = request(root.path() / "Q1");
  missing.program = root.path() / "no-such-program.exe";
  result = run_first_install(missing, environment);
  ASSERT_THAT(result, HasError(UpdateError::Kind::Disk));
  EXPECT_TRUE(result.error().text.starts_with("copy the launcher: ")) << result.error().text;
  EXPECT_TRUE(fs::is_directory(root.path() / "Q1"));

  // A folder in the launcher's place: it cannot be deleted, so the rename fails.
  root.write("Q2/.quarnel_launcher/state.json", "{}");
  // The data folder written above makes Q2 pass as an earlier installation; otherwise the folder
  // check would refuse it and the rename would never be reached.
  root.write("Q2/QuarnelLauncher.exe/inside", "x");
  result = run_first_install(request(root.path() / "Q2"), environment);
  ASSERT_THAT(result, HasError(UpdateError::Kind::Disk));
  EXPECT_TRUE(result.error().text.starts_with("put the launcher in place: "))
      << result.error().text;
  // The finished copy stays under its temporary name when the rename fails.
  EXPECT_TRUE(fs::is_regular_file(root.path() / "Q2" / "QuarnelLauncher.exe.new"));

  root.write("Q3/.quarnel_launcher/state.json", "{}");
  // A folder named launcher.json does not count as a configuration, so Q3 too needs its data
  // folder to pass the check. Writing the file then fails, after the launcher is already in place.
  fs::create_directories(root.path() / "Q3" / "launcher.json");
  result = run_first_install(request(root.path() / "Q3"), environment);
  ASSERT_THAT(result, HasError(UpdateError::Kind::Disk));
  EXPECT_TRUE(result.error().text.starts_with("write launcher.json: ")) << result.error().text;
  EXPECT_TRUE(fs::is_regular_file(root.path() / "Q3" / "QuarnelLauncher.exe"));
  // The registry is shared by all the failures above, so this shows that none of them got as far
  // as the uninstall entry.
  EXPECT_EQ(platform::read_user_text(environment, kUninstallKey, "DisplayName"), std::nullopt);
}

TEST_F(FirstRunInstallTest, TheJobSendsItsOneResultOverItsChannel) {
  auto reply = std::make_shared<Channel<FirstRunResult>>();
  // Joining first means the answer is already in the channel, so try_receive needs no waiting.
  start_first_install(request(root.path() / "Q"), environment, reply).join();
  auto received = reply->try_receive();
  ASSERT_TRUE(received);
  ASSERT_THAT(*received, IsOk());
  EXPECT_EQ((*received)->program, root.path() / "Q" / "QuarnelLauncher.exe");
  // Exactly one result is sent. The empty channel also matters below, where the next message must
  // come from the second start.
  EXPECT_FALSE(reply->try_receive());

  // Without a thread the answer comes at once and nothing is installed.
  EXPECT_FALSE(
      start_first_install(request(root.path() / "R"), environment, reply, testing::start_no_thread)
          .has_thread());
  received = reply->try_receive();
  ASSERT_TRUE(received);
  EXPECT_THAT(*received, HasError(UpdateError::Kind::Disk));
  EXPECT_EQ(received->error().text, "start the install: " + testing::kNoThreadReason);
  // The install is not run on the calling thread as a substitute.
  EXPECT_FALSE(std::filesystem::exists(root.path() / "R"));
}

}  // namespace
}  // namespace quarnel

/*
 * Checks which folders are chosen for the desktop and Start menu shortcuts and how a shortcut is
 * written into one. The folder functions ask the registry first and then environment variables, so
 * the tests use a registry sandbox and set variables on an Environment object of their own. A
 * folder that cannot be found is an empty optional, which make_shortcut accepts and answers with
 * another empty optional.
 */
#include "windows_integration/shortcuts.h"

#include <gtest/gtest.h>

#include "platform/shell/registry.h"
#include "registry_sandbox.h"
#include "windows_integration/shell_link.h"

namespace quarnel {
namespace {

// A failed ASSERT leaves only this helper. The calling test is marked as failed but runs on.
void set_shell_folder(const Environment& environment, const char* name, const std::string& value) {
  auto key = platform::UserRegistryKey::create(environment, kShellFoldersKey);
  ASSERT_TRUE(key);
  ASSERT_TRUE(key->set_text(name, value));
}

class ShortcutFolders : public ::testing::Test {
 protected:
  RegistrySandbox registry;
  TempFolder home;
  // Taken from the sandbox, so it must be declared after it: members are initialised in the order
  // of declaration.
  Environment environment = registry.environment();
};

TEST_F(ShortcutFolders, DesktopPrefersTheShellFolderValueThenOneDriveThenTheProfile) {
  std::filesystem::create_directories(home.path() / "OneDrive" / "Desktop");
  std::filesystem::create_directories(home.path() / "Profile" / "Desktop");
  environment.set("OneDrive", (home.path() / "OneDrive").string());
  environment.set("USERPROFILE", (home.path() / "Profile").string());
  // Both Desktop folders exist at this point, so only the order of preference decides.
  EXPECT_EQ(desktop_folder(environment), home.path() / "OneDrive" / "Desktop");

  // The variable is still set, but there is no Desktop folder under it, so the search moves on to
  // the profile.
  environment.set("OneDrive", (home.path() / "missing").string());
  EXPECT_EQ(desktop_folder(environment), home.path() / "Profile" / "Desktop");

  // The registry's value wins even when it names a folder that does not exist.
  set_shell_folder(environment, "Desktop", (home.path() / "Redirected" / "Desktop").string());
  EXPECT_EQ(desktop_folder(environment), home.path() / "Redirected" / "Desktop");
}

TEST_F(ShortcutFolders, AnEmptyShellFolderValueGivesWayToTheVariables) {
  environment.set("APPDATA", home.path().string());
  // An empty value counts as no value. Taken literally, it would give an empty path as the folder.
  set_shell_folder(environment, "Programs", "");
  // Nothing has created this folder. Unlike the desktop, the Start menu path is given without
  // having to exist.
  EXPECT_EQ(start_menu_folder(environment),
            home.path() / "Microsoft" / "Windows" / "Start Menu" / "Programs");
}

TEST_F(ShortcutFolders, DesktopNeedsAnExistingDesktopFolderUnderTheVariables) {
  environment.set("USERPROFILE", home.path().string());  // no Desktop inside
  EXPECT_EQ(desktop_folder(environment), std::nullopt);
  environment.unset("USERPROFILE");
  EXPECT_EQ(desktop_folder(environment), std::nullopt);
}

TEST_F(ShortcutFolders, StartMenuComesFromTheShellFolderValueThenAppData) {
  EXPECT_EQ(start_menu_folder(environment), std::nullopt);
  environment.set("APPDATA", home.path().string());
  EXPECT_EQ(start_menu_folder(environment),
            home.path() / "Microsoft" / "Windows" / "Start Menu" / "Programs");
  set_shell_folder(environment, "Programs", "C:\\Users\\p\\Start Menu\\Programs");
  EXPECT_EQ(start_menu_folder(environment),
            std::filesystem::path("C:\\Users\\p\\Start Menu\\Programs"));
}

TEST(MakeShortcut, CreatesTheFolderAndReplacesAnEarlierShortcut) {
  TempFolder root;
  // Neither level exists yet, so make_shortcut has to create both.
  const auto folder = root.path() / "Start Menu" / "Programs";
  const auto first = make_shortcut(folder, "/old/QuarnelLauncher.exe", "/old");
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, folder / "Quarnel of Vormi.lnk");

  const auto second = make_shortcut(folder, "/games/q/QuarnelLauncher.exe", "/games/q");
  // The same path comes back, so the second shortcut takes the place of the first and no numbered
  // copy appears beside it.
  ASSERT_EQ(second, first);
  // The launcher is both the target and the icon, and the second path is the working folder.
  // Comparing all bytes also shows that nothing of the earlier file is left.
  const std::string expected = shell_link_bytes(
      {"/games/q/QuarnelLauncher.exe", "/games/q", "/games/q/QuarnelLauncher.exe"});
  EXPECT_EQ(root.read(std::filesystem::path("Start Menu") / "Programs" / "Quarnel of Vormi.lnk"),
            expected);
}

TEST(MakeShortcut, GivesNothingWithoutAFolderOrWhenTheFolderCannotBeMade) {
  TempFolder root;
  EXPECT_EQ(make_shortcut(std::nullopt, "/g/QuarnelLauncher.exe", "/g"), std::nullopt);
  // A plain file with the folder's name keeps the folder from being made. The failure must come
  // back as an empty result, not as an exception.
  root.write("Desktop", "a file in the way");
  EXPECT_EQ(make_shortcut(root.path() / "Desktop", "/g/QuarnelLauncher.exe", "/g"), std::nullopt);
}

}  // namespace
}  // namespace quarnel

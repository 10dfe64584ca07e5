/*
 * Checks the registry data that lets Windows list the program and start its removal. An
 * UninstallEntry is turned into an ordered list of values; register_uninstall stores them under
 * the uninstall key and the install folder under the product key, and unregister_uninstall deletes
 * both keys. Each test that touches the registry has its own sandbox, so no key passes from one
 * test to another.
 */
#include "windows_integration/uninstall_entry.h"

#include <gtest/gtest.h>

#include "registry_sandbox.h"
#include "result_matchers.h"

namespace quarnel {
namespace {

using testing::IsOk;

// The launcher's path is built from the folder, so tests that differ only in the folder also get
// different icon and uninstall values.
UninstallEntry entry_for(const std::string& folder) {
  return {"Quarnel of Vormi",
          "0.1.0",
          "Quarnel of Vormi",
          folder,
          folder + "/QuarnelLauncher.exe",
          4321};
}

TEST(UninstallEntry, ValuesComeInTheirFixedOrderWithTheQuotedUninstallCommand) {
  // Comparing vectors checks the order and the type of each value as well as its content: the last
  // three must be 32-bit numbers, not text.
  const std::vector<RegistryValue> expected = {
      {"DisplayName", "Quarnel of Vormi"},
      {"DisplayVersion", "0.1.0"},
      {"Publisher", "Quarnel of Vormi"},
      {"InstallLocation", "/My Games/Q"},
      {"DisplayIcon", "/My Games/Q/QuarnelLauncher.exe"},
      {"UninstallString", "\"/My Games/Q/QuarnelLauncher.exe\" --uninstall"},
      {"NoModify", std::uint32_t{1}},
      {"NoRepair", std::uint32_t{1}},
      {"EstimatedSize", std::uint32_t{4321}},
  };
  // The folder name contains a space on purpose. Without quotes the uninstall command could be
  // split after "/My".
  EXPECT_EQ(uninstall_key_values(entry_for("/My Games/Q")), expected);
}

TEST(UninstallEntry, RegistersBothKeysAndASecondInstallOverwritesTheFirst) {
  RegistrySandbox registry;
  const Environment environment = registry.environment();
  ASSERT_TRUE(register_uninstall(environment, entry_for("/first")));
  // Registering over existing keys must succeed, as happens when the program is installed again in
  // another folder. Every value read below must then come from the second entry.
  ASSERT_TRUE(register_uninstall(environment, entry_for("/second")));
  EXPECT_EQ(platform::read_user_text(environment, kUninstallKey, "InstallLocation"), "/second");
  EXPECT_EQ(platform::read_user_text(environment, kUninstallKey, "UninstallString"),
            "\"/second/QuarnelLauncher.exe\" --uninstall");
  EXPECT_EQ(platform::read_user_number(environment, kUninstallKey, "EstimatedSize"), 4321u);
  EXPECT_EQ(platform::read_user_number(environment, kUninstallKey, "NoRepair"), 1u);
  EXPECT_EQ(platform::read_user_text(environment, kProductKey, "InstallDir"), "/second");
}

TEST(UninstallEntry, UnregisterRemovesBothKeysWithValuesOthersAdded) {
  RegistrySandbox registry;
  const Environment environment = registry.environment();
  ASSERT_TRUE(register_uninstall(environment, entry_for("/g")));
  auto product = platform::UserRegistryKey::create(environment, kProductKey);
  ASSERT_TRUE(product);
  ASSERT_TRUE(product->set_text("AddedByUser", "x"));
  // A subkey makes deletion harder, since a plain registry delete refuses a key that has subkeys.
  // Removal must take the whole tree, including the value added above.
  ASSERT_TRUE(platform::UserRegistryKey::create(environment, std::string(kProductKey) + "\\Sub"));

  EXPECT_THAT(unregister_uninstall(environment), IsOk());
  EXPECT_EQ(platform::read_user_text(environment, kUninstallKey, "DisplayName"), std::nullopt);
  EXPECT_EQ(platform::read_user_text(environment, kProductKey, "AddedByUser"), std::nullopt);
  EXPECT_EQ(platform::read_user_text(environment, kProductKey, "InstallDir"), std::nullopt);
  // Nothing is left: both deletions are tried and the first failure is the answer.
  EXPECT_THAT(unregister_uninstall(environment), ::testing::Not(IsOk()));
}

TEST(UninstallEntry, AnUnwritableRegistryIsReportedNotHidden) {
  RegistrySandbox registry;
  const Environment environment = registry.environment();
  // A file stands where the sandbox's store needs a folder, so the keys cannot be written. The
  // error must reach the caller with a message that is not empty.
  registry.folder().write("quarnel-of-vormi", "a file where the store's folder belongs");
  const auto result = register_uninstall(environment, entry_for("/g"));
  ASSERT_FALSE(result);
  EXPECT_FALSE(result.error().message.empty());
}

}  // namespace
}  // namespace quarnel

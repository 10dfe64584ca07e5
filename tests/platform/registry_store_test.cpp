/*
 * Exercises the registry calls against a store that is a JSON file in a sandbox folder. The
 * Environment passed to each call decides where that file lies. Values are written through a
 * UserRegistryKey and read back by free functions that share only the environment and the names
 * with it. The tests cover value types, case, deleting trees, damaged or unwritable stores and the
 * choice of folder.
 */
#include <gtest/gtest.h>

#include <map>

#include "common/json.h"
#include "platform/shell/registry.h"
#include "registry_sandbox.h"
#include "result_matchers.h"

namespace quarnel::platform {
namespace {

using testing::IsOk;

// Each test gets a new fixture, and so an empty store. The sandbox must stay the first member,
// because the folder reference and the environment are both taken from it.
class RegistryStoreTest : public ::testing::Test {
 protected:
  // Relative to the configuration folder, so the same path serves the sandbox and the .config
  // folder under a home.
  std::filesystem::path store() const { return "quarnel-of-vormi/registry.json"; }

  RegistrySandbox sandbox;
  const TempFolder& folder = sandbox.folder();
  const Environment environment = sandbox.environment();
};

TEST_F(RegistryStoreTest, ValuesAreWrittenTypedAndReadBackWithoutRegardToCase) {
  auto key = UserRegistryKey::create(environment, "Software\\QuarnelOfVormi");
  ASSERT_THAT(key, IsOk());
  ASSERT_THAT(key->set_text("InstallDir", "/games/Quarnel de Vórmi"), IsOk());
  ASSERT_THAT(key->set_number("NoModify", 1), IsOk());
  // The largest 32-bit value, which would come back wrong if it passed through a signed number on
  // the way.
  ASSERT_THAT(key->set_number("EstimatedSize", 0xFFFFFFFFu), IsOk());

  EXPECT_EQ(read_user_text(environment, "software\\quarnelofvormi", "INSTALLDIR"),
            "/games/Quarnel de Vórmi");
  EXPECT_EQ(read_user_number(environment, "Software\\QuarnelOfVormi", "EstimatedSize"),
            0xFFFFFFFFu);
  // A value is only read as the type it was written with.
  EXPECT_EQ(read_user_text(environment, "Software\\QuarnelOfVormi", "NoModify"), std::nullopt);
  EXPECT_EQ(read_user_number(environment, "Software\\QuarnelOfVormi", "InstallDir"), std::nullopt);
  EXPECT_EQ(read_user_text(environment, "Software\\QuarnelOfVormi", "Missing"), std::nullopt);
  EXPECT_EQ(read_user_text(environment, "Software\\Other", "InstallDir"), std::nullopt);

  const auto document = parse_json(folder.read(store()));
  ASSERT_TRUE(document);
  // The file keeps names in the case they were written in, and the type stands beside the data.
  // That is how a number can be refused when it is read as text.
  EXPECT_EQ((*document)["Software\\QuarnelOfVormi"]["NoModify"],
            Json({{"data", 1}, {"type", "REG_DWORD"}}));
}

TEST_F(RegistryStoreTest, RewritingAValueKeepsTheOthers) {
  auto key = UserRegistryKey::create(environment, "Software\\QuarnelOfVormi");
  ASSERT_THAT(key, IsOk());
  ASSERT_THAT(key->set_text("InstallDir", "/first"), IsOk());
  ASSERT_THAT(key->set_text("UserValue", "kept"), IsOk());
  // Creating a key that exists opens it, whatever the case of the name. "installdir" then replaces
  // "InstallDir" instead of adding a second value, and UserValue stays.
  auto again = UserRegistryKey::create(environment, "SOFTWARE\\quarnelofvormi");
  ASSERT_THAT(again, IsOk());
  ASSERT_THAT(again->set_text("installdir", "/second"), IsOk());

  EXPECT_EQ(read_user_text(environment, "Software\\QuarnelOfVormi", "InstallDir"), "/second");
  EXPECT_EQ(read_user_text(environment, "Software\\QuarnelOfVormi", "UserValue"), "kept");
}

TEST_F(RegistryStoreTest, TreeDeleteRemovesTheKeyAndItsSubkeysOnly) {
  // QuarnelX begins with the same letters but is no subkey. A match on the bare prefix would
  // delete it too, so the match has to end at a backslash or at the end of the name.
  for (const char* name : {"Software\\Quarnel", "Software\\Quarnel\\Sub", "Software\\QuarnelX"}) {
    auto key = UserRegistryKey::create(environment, name);
    ASSERT_THAT(key, IsOk());
    ASSERT_THAT(key->set_text("Value", name), IsOk());
  }
  ASSERT_THAT(delete_user_tree(environment, "software\\quarnel"), IsOk());

  EXPECT_EQ(read_user_text(environment, "Software\\Quarnel", "Value"), std::nullopt);
  EXPECT_EQ(read_user_text(environment, "Software\\Quarnel\\Sub", "Value"), std::nullopt);
  EXPECT_EQ(read_user_text(environment, "Software\\QuarnelX", "Value"), "Software\\QuarnelX");
  // The key went with the first call, and deleting a missing key is an error.
  EXPECT_THAT(delete_user_tree(environment, "Software\\Quarnel"), ::testing::Not(IsOk()));
}

TEST_F(RegistryStoreTest, ADamagedStoreCountsAsEmptyAndIsReplacedOnTheNextWrite) {
  // The array is never closed, so the text does not parse. Reading then finds no value, and
  // creating a key works as it would on an empty store.
  folder.write(store(), "{\"Software\\\\Old\": [");
  EXPECT_EQ(read_user_text(environment, "Software\\Old", "Value"), std::nullopt);
  auto key = UserRegistryKey::create(environment, "Software\\New");
  ASSERT_THAT(key, IsOk());
  ASSERT_THAT(key->set_text("Value", "fresh"), IsOk());
  EXPECT_EQ(read_user_text(environment, "Software\\New", "Value"), "fresh");
}

TEST_F(RegistryStoreTest, AStoreThatCannotBeWrittenFailsWithTheSystemReason) {
  // A plain file takes the name of the store's folder, so the folder cannot be made. The failure
  // shows when the key is created, before any value is set.
  folder.write("quarnel-of-vormi", "a file where the folder belongs");
  const auto key = UserRegistryKey::create(environment, "Software\\QuarnelOfVormi");
  ASSERT_THAT(key, ::testing::Not(IsOk()));
  EXPECT_NE(key.error().code, 0u);
  EXPECT_FALSE(key.error().message.empty());
}

// The store is found from the environment the caller passes, never from the process's own.
TEST_F(RegistryStoreTest, TheStoreLivesUnderTheGivenConfigurationFolderOrElseUnderHome) {
  using Variables = std::map<std::string, std::string>;
  const auto home = folder.path() / "home";
  // XDG_CONFIG_HOME counts only when it is an absolute path.
  for (const std::string config_home : {"", "relative/config"}) {
    const Environment fallback(
        Variables{{"XDG_CONFIG_HOME", config_home}, {"HOME", home.string()}});
    auto key = UserRegistryKey::create(fallback, "Software\\B");
    ASSERT_THAT(key, IsOk()) << config_home;
    ASSERT_THAT(key->set_text("Where", config_home), IsOk());
    EXPECT_EQ(read_user_text(fallback, "Software\\B", "Where"), config_home);
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(home / ".config" / store()));
  // Nothing may land in the sandbox's own store, which the fixture's environment points at. That
  // environment must not see the value either.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / store()));
  EXPECT_EQ(read_user_text(environment, "Software\\B", "Where"), std::nullopt);

  const auto nowhere = UserRegistryKey::create(Environment(Variables{{"HOME", ""}}), "Software\\C");
  ASSERT_THAT(nowhere, ::testing::Not(IsOk()));
  EXPECT_EQ(nowhere.error().message, "no configuration folder (XDG_CONFIG_HOME, HOME)");
}

}  // namespace
}  // namespace quarnel::platform

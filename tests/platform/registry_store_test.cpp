#include <gtest/gtest.h>

#include "common/json.h"
#include "platform/registry.h"
#include "registry_sandbox.h"

namespace quarnel::platform {
namespace {

class RegistryStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path store() const { return "quarnel-of-vormi/registry.json"; }

  RegistrySandbox sandbox;
  const TempFolder& folder = sandbox.folder();
};

TEST_F(RegistryStoreTest, ValuesAreWrittenTypedAndReadBackWithoutRegardToCase) {
  auto key = UserRegistryKey::create("Software\\QuarnelOfVormi");
  ASSERT_TRUE(key);
  ASSERT_TRUE(key->set_text("InstallDir", "/games/Quarnel de Vórmi"));
  ASSERT_TRUE(key->set_number("NoModify", 1));
  ASSERT_TRUE(key->set_number("EstimatedSize", 0xFFFFFFFFu));

  EXPECT_EQ(read_user_text("software\\quarnelofvormi", "INSTALLDIR"), "/games/Quarnel de Vórmi");
  EXPECT_EQ(read_user_number("Software\\QuarnelOfVormi", "EstimatedSize"), 0xFFFFFFFFu);
  // A value is only read as the type it was written with.
  EXPECT_EQ(read_user_text("Software\\QuarnelOfVormi", "NoModify"), std::nullopt);
  EXPECT_EQ(read_user_number("Software\\QuarnelOfVormi", "InstallDir"), std::nullopt);
  EXPECT_EQ(read_user_text("Software\\QuarnelOfVormi", "Missing"), std::nullopt);
  EXPECT_EQ(read_user_text("Software\\Other", "InstallDir"), std::nullopt);

  const auto document = parse_json(folder.read(store()));
  ASSERT_TRUE(document);
  EXPECT_EQ((*document)["Software\\QuarnelOfVormi"]["NoModify"],
            Json({{"data", 1}, {"type", "REG_DWORD"}}));
}

TEST_F(RegistryStoreTest, RewritingAValueKeepsTheOthers) {
  auto key = UserRegistryKey::create("Software\\QuarnelOfVormi");
  ASSERT_TRUE(key);
  ASSERT_TRUE(key->set_text("InstallDir", "/first"));
  ASSERT_TRUE(key->set_text("UserValue", "kept"));
  auto again = UserRegistryKey::create("SOFTWARE\\quarnelofvormi");
  ASSERT_TRUE(again);
  ASSERT_TRUE(again->set_text("installdir", "/second"));

  EXPECT_EQ(read_user_text("Software\\QuarnelOfVormi", "InstallDir"), "/second");
  EXPECT_EQ(read_user_text("Software\\QuarnelOfVormi", "UserValue"), "kept");
}

TEST_F(RegistryStoreTest, TreeDeleteRemovesTheKeyAndItsSubkeysOnly) {
  for (const char* name : {"Software\\Quarnel", "Software\\Quarnel\\Sub", "Software\\QuarnelX"}) {
    auto key = UserRegistryKey::create(name);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->set_text("Value", name));
  }
  ASSERT_TRUE(delete_user_tree("software\\quarnel"));

  EXPECT_EQ(read_user_text("Software\\Quarnel", "Value"), std::nullopt);
  EXPECT_EQ(read_user_text("Software\\Quarnel\\Sub", "Value"), std::nullopt);
  EXPECT_EQ(read_user_text("Software\\QuarnelX", "Value"), "Software\\QuarnelX");
  EXPECT_FALSE(delete_user_tree("Software\\Quarnel"));
}

TEST_F(RegistryStoreTest, ADamagedStoreCountsAsEmptyAndIsReplacedOnTheNextWrite) {
  folder.write(store(), "{\"Software\\\\Old\": [");
  EXPECT_EQ(read_user_text("Software\\Old", "Value"), std::nullopt);
  auto key = UserRegistryKey::create("Software\\New");
  ASSERT_TRUE(key);
  ASSERT_TRUE(key->set_text("Value", "fresh"));
  EXPECT_EQ(read_user_text("Software\\New", "Value"), "fresh");
}

TEST_F(RegistryStoreTest, AStoreThatCannotBeWrittenFailsWithTheSystemReason) {
  folder.write("quarnel-of-vormi", "a file where the folder belongs");
  const auto key = UserRegistryKey::create("Software\\QuarnelOfVormi");
  ASSERT_FALSE(key);
  EXPECT_NE(key.error().code, 0u);
  EXPECT_FALSE(key.error().message.empty());
}

}  // namespace
}  // namespace quarnel::platform

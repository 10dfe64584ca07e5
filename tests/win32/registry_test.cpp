/*
 * Checks the registry wrapper against the system's own view of the current user's registry. Values
 * written through the wrapper are read back raw, and values written raw are read through the
 * wrapper, so a mistake made alike in its reading and writing cannot hide. The tests share one
 * real key, which the fixture deletes before and after each of them.
 */
#include "platform/shell/registry.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32_support.h"

namespace quarnel::platform {
namespace {

// The raw calls below spell this path again as wide text; both spellings must change together.
constexpr const char* kKey = "Software\\QuarnelWin32Test";
// The user's one registry: Windows reads nothing of the environment.
const Environment kEnvironment;

// The raw type and bytes of a value, straight from the system.
std::pair<DWORD, std::vector<BYTE>> raw_value(const wchar_t* key, const wchar_t* name) {
  // Asks for the size first, then for the data. RRF_NOEXPAND keeps %NAME% parts as stored. A value
  // that cannot be read comes back as REG_NONE without bytes.
  DWORD type = 0;
  DWORD size = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr,
                   &size) != ERROR_SUCCESS) {
    return {REG_NONE, {}};
  }
  std::vector<BYTE> data(size);
  RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &type, data.data(), &size);
  // The second call reports how many bytes it really delivered, which can be fewer than the room
  // first asked for.
  data.resize(size);
  return {type, data};
}

bool key_exists(const wchar_t* key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

class RegistryTest : public ::testing::Test {
 protected:
  // Clears what an interrupted run may have left. Usually the key is absent and the delete fails,
  // so the result is ignored.
  void SetUp() override { ignore_error(delete_user_tree(kEnvironment, kKey)); }
  void TearDown() override { ignore_error(delete_user_tree(kEnvironment, kKey)); }
};

TEST_F(RegistryTest, TextIsStoredAsUtf16WithItsTerminatingNulCounted) {
  auto key = UserRegistryKey::create(kEnvironment, kKey);
  ASSERT_TRUE(key);
  ASSERT_TRUE(key->set_text("Name", "V\xC3\xB3rmi"));  // Vórmi
  const auto [type, data] = raw_value(L"Software\\QuarnelWin32Test", L"Name");
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // The accented letter is two bytes in UTF-8 but the single unit 0x00F3 in UTF-16, stored low
  // byte first. Five letters and the nul make 12 bytes.
  const std::vector<BYTE> expected = {'V', 0, 0xF3, 0, 'r', 0, 'm', 0, 'i', 0, 0, 0};
  EXPECT_EQ(data, expected);
  // Stored as "Name" and read as "name": value names ignore case.
  EXPECT_EQ(read_user_text(kEnvironment, kKey, "name"), "V\xC3\xB3rmi");
}

TEST_F(RegistryTest, NumbersAreFourLittleEndianBytes) {
  auto key = UserRegistryKey::create(kEnvironment, kKey);
  ASSERT_TRUE(key);
  ASSERT_TRUE(key->set_number("Size", 0x01020304));
  const auto [type, data] = raw_value(L"Software\\QuarnelWin32Test", L"Size");
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(data, (std::vector<BYTE>{0x04, 0x03, 0x02, 0x01}));
  EXPECT_EQ(read_user_number(kEnvironment, kKey, "Size"), 0x01020304u);
}

TEST_F(RegistryTest, ExpandableAndMultiStringsAreReadAsPlainText) {
  auto key = UserRegistryKey::create(kEnvironment, kKey);
  ASSERT_TRUE(key);
  HKEY raw = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\QuarnelWin32Test", 0, KEY_SET_VALUE, &raw),
            ERROR_SUCCESS);
  const wchar_t expandable[] = L"%USERPROFILE%\\Desktop";
  RegSetValueExW(raw, L"Expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expandable),
                 sizeof expandable);
  // The literal's own closing nul follows the written one, giving the double nul that ends such a
  // list: nine units, 18 bytes.
  const wchar_t multi[] = L"one\0two\0";
  RegSetValueExW(raw, L"Multi", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi),
                 sizeof multi);
  RegCloseKey(raw);

  // The variable stays unexpanded, the strings of a list are joined by line feeds, and a missing
  // value is nullopt, distinct from empty text.
  EXPECT_EQ(read_user_text(kEnvironment, kKey, "Expand"), "%USERPROFILE%\\Desktop");
  EXPECT_EQ(read_user_text(kEnvironment, kKey, "Multi"), "one\ntwo");
  EXPECT_EQ(read_user_text(kEnvironment, kKey, "Missing"), std::nullopt);
}

TEST_F(RegistryTest, TreeDeleteRemovesTheKeyWithItsSubkeys) {
  ASSERT_TRUE(UserRegistryKey::create(kEnvironment, std::string(kKey) + "\\Sub\\Deeper"));
  ASSERT_TRUE(key_exists(L"Software\\QuarnelWin32Test\\Sub\\Deeper"));
  ASSERT_TRUE(delete_user_tree(kEnvironment, kKey));
  EXPECT_FALSE(key_exists(L"Software\\QuarnelWin32Test"));
  // Deleting a key that is gone is reported as an error with the system's code, not passed over as
  // success.
  const auto again = delete_user_tree(kEnvironment, kKey);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().code, static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(again.error().message.empty());
}

}  // namespace
}  // namespace quarnel::platform

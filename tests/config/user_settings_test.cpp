/*
 * Checks how the launcher keeps the player's choices in .quarnel_launcher/settings.json, reads the
 * build number from vormi_build.txt and proposes an install folder. Loading reports no errors:
 * input it can't use gives defaults. Saving does return an error, and a failed save must leave the
 * earlier settings readable.
 */
#include "config/user_settings.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace quarnel {
namespace {

UserSettings load_from(const std::string& text) {
  TempFolder folder;
  folder.write(".quarnel_launcher/settings.json", text);
  return load_settings(folder.path());
}

TEST(LoadSettings, WrongOrMissingValuesGiveDefaults) {
  // A string is not taken for a boolean, so "no" leaves the default instead of switching the
  // option off.
  EXPECT_EQ(load_from(R"({"close_on_play":"no"})"), UserSettings{});
  // An unknown language code comes back as pt, not as an empty value.
  EXPECT_EQ(load_from(R"({"client":"beta","lang":"xx"})"),
            (UserSettings{ClientKind::main, Lang::pt, true}));
  // Spaces and letter case around the client name don't matter, "en-US" counts as en, and the
  // unknown key x is passed over.
  EXPECT_EQ(load_from(R"({"client":" Unity ","lang":"en-US","close_on_play":false,"x":1})"),
            (UserSettings{ClientKind::unity, Lang::en, false}));
  EXPECT_EQ(load_from("not json"), UserSettings{});
  EXPECT_EQ(load_from("[1]"), UserSettings{});
  EXPECT_EQ(load_from("\xFF\xFE"), UserSettings{});
  // 300000 unclosed brackets: a parser that recursed once for each could run out of stack, yet the
  // result must be plain defaults.
  EXPECT_EQ(load_from(std::string(300000, '[')), UserSettings{});
  TempFolder empty;
  EXPECT_EQ(load_settings(empty.path()), UserSettings{});
}

TEST(SaveSettings, WritesCompactOrderedJsonAndRoundTrips) {
  TempFolder folder;
  // With no language chosen, the "lang" key is left out of the file, and loading gives nullopt
  // again. That differs from an unknown code, which loads as pt.
  const UserSettings settings{ClientKind::unity, std::nullopt, false};
  ASSERT_TRUE(save_settings(settings, folder.path()));
  EXPECT_EQ(folder.read(".quarnel_launcher/settings.json"),
            R"({"client":"unity","close_on_play":false})");
  EXPECT_EQ(load_settings(folder.path()), settings);
  const UserSettings english{ClientKind::main, Lang::en, true};
  ASSERT_TRUE(save_settings(english, folder.path()));
  EXPECT_EQ(folder.read(".quarnel_launcher/settings.json"),
            R"({"client":"main","close_on_play":true,"lang":"en"})");
}

TEST(SaveSettings, FailureNamesTheFileAndKeepsThePreviousSettings) {
  TempFolder folder;
  ASSERT_TRUE(save_settings({ClientKind::unity, Lang::en, false}, folder.path()));
  // A folder in the way of the temporary file makes the save fail after the old file exists.
  std::filesystem::create_directories(folder.path() / ".quarnel_launcher" / "settings.tmp" / "x");
  // The folder named settings.tmp isn't empty, so neither a plain delete nor opening it as a file
  // can clear the way.
  const auto saved = save_settings({}, folder.path());
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().kind, UpdateError::Kind::Disk);
  EXPECT_TRUE(saved.error().text.starts_with("settings.json: ")) << saved.error().text;
  EXPECT_EQ(load_settings(folder.path()), (UserSettings{ClientKind::unity, Lang::en, false}));

  TempFolder blocked;
  // A file already has the data folder's name, so the folder can't be created; the error still
  // begins with settings.json.
  blocked.write(".quarnel_launcher", "a file where the data folder belongs");
  const auto no_folder = save_settings({}, blocked.path());
  ASSERT_FALSE(no_folder);
  EXPECT_TRUE(no_folder.error().text.starts_with("settings.json: "));
}

TEST(BuildMarker, TrimmedDecimalOnly) {
  // A leading plus is allowed, a minus is not. The last value is above 18446744073709551615, the
  // largest 64-bit number, and must give nothing rather than a wrapped number.
  const struct {
    const char* content;
    std::optional<std::uint64_t> marker;
  } cases[] = {{" 1234 \n", 1234},    {"+7", 7},
               {"12a", std::nullopt}, {"", std::nullopt},
               {"-5", std::nullopt},  {"99999999999999999999", std::nullopt}};
  for (const auto& c : cases) {
    TempFolder folder;
    folder.write("vormi_build.txt", c.content);
    EXPECT_EQ(read_build_marker(folder.path()), c.marker) << c.content;
  }
  TempFolder none;
  EXPECT_FALSE(read_build_marker(none.path()));
}

TEST(SuggestedInstallFolder, LocalAppDataThenHomeThenNothing) {
  EXPECT_EQ(suggested_install_folder(Environment({{"LOCALAPPDATA", "/l"}, {"HOME", "/h"}})),
            "/l/QuarnelOfVormi");
  // A variable holding only spaces counts as unset, so HOME is tried next.
  EXPECT_EQ(suggested_install_folder(Environment({{"LOCALAPPDATA", "  "}, {"HOME", "/h"}})),
            "/h/.local/share/QuarnelOfVormi");
  // The byte FF is never valid UTF-8; such a HOME gives no suggestion.
  EXPECT_EQ(
      suggested_install_folder(Environment(std::map<std::string, std::string>{{"HOME", "\xFF"}})),
      "");
  EXPECT_EQ(suggested_install_folder(Environment()), "");
}

}  // namespace
}  // namespace quarnel

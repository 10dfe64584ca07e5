/*
 * Checks the function that turns a setup template, the publisher's address and the public key into
 * the text of launcher.json. A template that passes yields a full document, compared byte for byte
 * and, in the first test, read back through parse_config; one that fails yields an error string,
 * matched by a fragment. The build's own values never come from the template: the manifest address
 * and the key are passed in as arguments, and a template naming either is refused.
 */
#include "config/setup_template.h"

#include <gtest/gtest.h>

#include "build_settings.h"
#include "config/launcher_config.h"

namespace quarnel {
namespace {

// No slash at the end: paths such as "/updates/live/manifest.json" are appended to it directly.
const std::string kOrigin = "https://downloads.starfall.example";
// Upper case on purpose. The expected document below holds the same digits in lower case, so the
// test also pins that conversion.
const std::string kKey = "D75A980182B10AB7D54BFED3C964073A0EE172F3DAA62325AF021A68F707511A";

// Success becomes the word "accepted", so a template that slips through shows up as readable text
// in a failed comparison.
std::string refusal_of(const std::string& template_text) {
  const auto made = setup_config_from_template(template_text, kOrigin, kKey);
  return made ? "accepted" : made.error();
}

TEST(SetupTemplate, TheBuildFillsManifestAndKeyInTheBuiltInLayout) {
  // The template lists game before args, while the expected text has its keys in alphabetical
  // order, nested ones too, with one space per level and CRLF line ends. The empty "wiki" link is
  // kept, not dropped.
  const auto made = setup_config_from_template(
      R"({"game": "Starfall.exe", "args": ["-fullscreen"],
          "links": {"discord": "https://discord.gg/starfall", "wiki": ""},
          "unity_manifest": "https://cdn.starfall.example/unity/manifest.json"})",
      kOrigin, kKey);
  ASSERT_TRUE(made) << made.error();
  EXPECT_EQ(
      made.value(),
      "{\r\n"
      " \"args\": [\r\n"
      "  \"-fullscreen\"\r\n"
      " ],\r\n"
      " \"game\": \"Starfall.exe\",\r\n"
      " \"links\": {\r\n"
      "  \"discord\": \"https://discord.gg/starfall\",\r\n"
      "  \"wiki\": \"\"\r\n"
      " },\r\n"
      " \"manifest\": \"https://downloads.starfall.example/updates/live/manifest.json\",\r\n"
      " \"public_key\": \"d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a\",\r\n"
      " \"unity_manifest\": \"https://cdn.starfall.example/unity/manifest.json\"\r\n"
      "}\r\n");
  // The text must also satisfy the launcher's own reader. It has no "feed" key, so the address
  // checked below can only come from the reader.
  const auto read = parse_config(made.value(), "/games/starfall");
  ASSERT_TRUE(read) << read.error().text;
  EXPECT_EQ(read->feed, kOrigin + "/vormi_launcher_feed.php");  // derived, as without a template
}

// The built-in document is what a template of its own two keys makes.
TEST(SetupTemplate, TheBuiltInKeysMakeTheBuiltInDocument) {
  // The comparison is meant for a build without a template of its own; with one, the test is
  // skipped instead of failing.
  if (!build::kSetupConfigText.empty()) GTEST_SKIP() << "this build has a setup template";
  const std::string origin = build::kPublisherOrigin;
  const auto made = setup_config_from_template(
      R"({"game": "Vormi.exe", "feed": ")" + origin + R"(/vormi_launcher_feed.php"})", origin,
      build::kPublicKeyHex);
  ASSERT_TRUE(made) << made.error();
  EXPECT_EQ(made.value(), default_config_text());
}

TEST(SetupTemplate, RefusesWhatTheLauncherWouldRefuseOrIgnore) {
  // Each pair holds a template and a fragment of the expected reason. A fragment may be short:
  // "the launcher refuses it: args" leaves the rest of the reader's wording free to change.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"game": "Starfall.exe",)", "not JSON: "},
      {R"(["Starfall.exe"])", "the template must be a JSON object"},
      {R"({"manifest": "https://downloads.starfall.example/updates/live/manifest.json"})",
       "leave \"manifest\" out: the build writes "
       "https://downloads.starfall.example/updates/live/manifest.json from "
       "QUARNEL_PUBLISHER_ORIGIN"},
      {R"({"public_key": "00"})", "leave \"public_key\" out"},
      {R"({"unity_manfest": "https://cdn.example/m.json"})",
       "unknown key \"unity_manfest\": the launcher would ignore it"},
      // The launcher's reader refuses these; its own detail is the reason.
      {R"({"args": ["-fullscreen", 1]})", "the launcher refuses it: args"},
      {R"({"game": "../Starfall.exe"})", "the launcher refuses it: game must be a plain file name"},
      {R"({"unity_game": "start.bat"})",
       "the launcher refuses it: unity_game must be a plain .exe file name"},
      {R"({"baseline": -1})", "the launcher refuses it: baseline"},
      // The reader takes these without a word and drops the value.
      {R"({"feed": "http://news.example/feed.json"})",
       "\"feed\" must be an https:// address (plain http only to 127.0.0.1 or localhost); the "
       "launcher would ignore it and show no news"},
      {R"({"unity_manifest": 5})", "launcher would ignore it and offer no Unity client"},
      {R"({"links": ["https://discord.gg/x"]})", "\"links\" must be an object"},
      {R"({"links": {"forum": "https://forum.example/"}})", "unknown link \"forum\""},
      {R"({"links": {"site": "https://starfall.example/a b"}})",
       "the link \"site\" must be an https:// address"},
  };
  for (const auto& [template_text, reason] : cases) {
    EXPECT_NE(refusal_of(template_text).find(reason), std::string::npos)
        << template_text << "\n"
        << refusal_of(template_text);
  }
  // No key is required of a template, so an empty object passes.
  EXPECT_EQ(refusal_of("{}"), "accepted");
}

}  // namespace
}  // namespace quarnel

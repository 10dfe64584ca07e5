/*
 * Checks how launcher.json becomes a configuration: what is required, what is derived or
 * defaulted, and the exact words of each refusal. The tests build documents from one valid base
 * and pass them to parse_config, mostly through a helper that reduces the outcome to a string.
 * Links are read separately from the same file and follow a softer rule: a bad link is dropped and
 * refuses nothing. The address derivations and the built-in default document are tested directly
 * as well.
 */
#include "config/launcher_config.h"

#include <gtest/gtest.h>

#include "config/launcher_links.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

const std::string kKey = "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a";
const std::string kManifest = "https://games.example/updates/live/manifest.json";

// Builds a valid document with `extra` pasted in after the key, so `extra` must be empty or start
// with a comma. Replacing `manifest` allows a bad address to be tried with everything else in
// order.
std::string doc(const std::string& extra, const std::string& manifest = kManifest) {
  return R"({"manifest":")" + manifest + R"(","public_key":")" + kKey + "\"" + extra + "}";
}

// Reduces a parse to one comparable string: "accepted", or the text of the error. Every refusal
// that passes through here is also checked to be of the Config kind.
std::string detail_of(const std::string& text) {
  const auto config = parse_config(text, "/games/q");
  if (config) return "accepted";
  EXPECT_EQ(config.error().kind, UpdateError::Kind::Config);
  return config.error().text;
}

TEST(ParseConfig, MinimalDocumentDerivesTheRest) {
  const auto config = parse_config(doc(""), "/games/q");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->game, "Vormi.exe");
  EXPECT_TRUE(config->args.empty());
  EXPECT_EQ(config->feed, "https://games.example/vormi_launcher_feed.php");
  // Derived from the manifest address, as is the feed above; the document gives neither.
  EXPECT_EQ(config->unity_manifest, "https://games.example/updates/unity/manifest.json");
  EXPECT_EQ(config->unity_game, "VormiUnity.exe");
  EXPECT_EQ(config->baseline, 0u);
  EXPECT_EQ(config->folder, "/games/q");
  // The key is stored as decoded bytes, not text: its first two digits, "d7", become the first
  // byte.
  EXPECT_EQ(config->public_key[0], 0xd7);
}

// A missing value and a malformed one give different texts: no manifest at all yields "manifest",
// while the number 5 yields the URL message. The manifest is judged before the key, since the
// documents lacking both complain of the manifest. The key cases are one digit short, two digits
// long, and the right length with a blank inside.
TEST(ParseConfig, DetailOfEveryRefusal) {
  const struct {
    std::string text;
    const char* detail;
  } cases[] = {
      {"[]", "manifest"},
      {"{}", "manifest"},
      {R"({"manifest":5})", "manifest must be an https:// URL"},
      {doc("", "http://games.example/m.json"), "manifest must be an https:// URL"},
      {doc("", "http://localhost"), "manifest must be an https:// URL"},
      {doc("", "http://localhostx/a"), "manifest must be an https:// URL"},
      {R"({"manifest":"https://a/"})", "public_key"},
      {R"({"manifest":"https://a/","public_key":7})", "public_key"},
      {R"({"manifest":"https://a/","public_key":")" + kKey.substr(1) + "\"}",
       "public_key must be 64 hex digits"},
      {R"({"manifest":"https://a/","public_key":")" + kKey + "00\"}",
       "public_key must be 64 hex digits"},
      {R"({"manifest":"https://a/","public_key":")" + kKey.substr(0, 30) + " " + kKey.substr(31) +
           "\"}",
       "public_key must be 64 hex digits"},
      {doc(R"(,"baseline":-1)"), "baseline"},
      {doc(R"(,"baseline":5.0)"), "baseline"},
      {doc(R"(,"baseline":"5")"), "baseline"},
      {doc(R"(,"baseline":18446744073709551616)"), "baseline"},
      {doc(R"(,"game":"")"), "game must be a plain file name"},
      {doc(R"(,"game":"a\\b.exe")"), "game must be a plain file name"},
      {doc(R"(,"game":".hidden.exe")"), "game must be a plain file name"},
      {doc(R"(,"game":")" + std::string(65, 'a') + "\""), "game must be a plain file name"},
      {doc(R"(,"args":["a",1])"), "args"},
      {doc(R"(,"args":"a")"), "args"},
      {doc(R"(,"unity_game":"Vormi.bat")"), "unity_game must be a plain .exe file name"},
      {doc(R"(,"unity_game":5)"), "unity_game must be a plain .exe file name"},
      {doc(R"(,"unity_game":".exe")"), "unity_game must be a plain .exe file name"},
  };
  for (const auto& c : cases) EXPECT_EQ(detail_of(c.text), c.detail) << c.text;
}

TEST(ParseConfig, AcceptedValues) {
  // Upper-case key digits are as good as lower-case ones, and plain http is allowed for the
  // loopback address.
  const std::string upper_key =
      R"({"manifest":"http://127.0.0.1:8080/updates/live/manifest.json",)"
      R"("public_key":"D75A980182B10AB7D54BFED3C964073A0EE172F3DAA62325AF021A68F707511A"})";
  EXPECT_EQ(detail_of(upper_key), "accepted");
  EXPECT_EQ(detail_of(doc(R"(,"baseline":0)")), "accepted");
  EXPECT_EQ(detail_of(doc(R"(,"baseline":18446744073709551615)")), "accepted");
  EXPECT_EQ(detail_of(doc(R"(,"unity_game":"Beta.EXE")")), "accepted");

  // Not every odd value is refused. A "game" that is not a string falls back to the default name,
  // whereas an empty string is refused above; a plain http feed on a remote host leaves no feed at
  // all, not even the derived one.
  const auto config =
      parse_config(doc(R"(,"game":42,"args":[],"feed":"http://news.example/f")"), "");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->game, "Vormi.exe");
  EXPECT_TRUE(config->args.empty());
  EXPECT_FALSE(config->feed);
}

TEST(ParseConfig, NotJsonNamesTheFault) {
  // Covers empty input, an object cut short, a byte that is not UTF-8 and nesting far too deep;
  // all must come out under the same prefix.
  for (const std::string& text :
       std::vector<std::string>{"", "{", "\xFF", std::string(5000, '[')}) {
    EXPECT_TRUE(detail_of(text).starts_with("not JSON: ")) << text.substr(0, 10);
  }
}

TEST(DerivedAddresses, FeedAndUnityFollowTheUpdatesSegment) {
  // Only the segment between "updates" and "manifest.json" is swapped; a query or fragment is
  // carried over.
  EXPECT_EQ(derived_unity_manifest("https://h/updates/live/manifest.json?v=2"),
            "https://h/updates/unity/manifest.json?v=2");
  EXPECT_EQ(derived_unity_manifest("https://h/updates/live/manifest.json#x"),
            "https://h/updates/unity/manifest.json#x");
  // Exactly one non-empty segment must stand there: none, as here, or two, as in "a/b", gives no
  // address.
  EXPECT_FALSE(derived_unity_manifest("https://h/updates//manifest.json"));
  EXPECT_FALSE(derived_unity_manifest("https://h/updates/a/b/manifest.json"));
  EXPECT_FALSE(derived_unity_manifest("https://h/updates/live/other.json"));
  EXPECT_FALSE(derived_unity_manifest("https://h/live/manifest.json"));
  EXPECT_FALSE(derived_feed_address("https://h/live/manifest.json"));
  // The cut is made at the first "/updates/", so "/x" stays and everything from there on is
  // replaced by the feed's name.
  EXPECT_EQ(derived_feed_address("https://h/x/updates/a/updates/b"),
            "https://h/x/vormi_launcher_feed.php");
}

TEST(DefaultConfigText, IsAValidDocumentWithCrLf) {
  const std::string text = default_config_text();
  EXPECT_NE(text.find("{\r\n \"feed\": "), std::string::npos);
  // The first line feed must directly follow the first carriage return, which shows that no bare
  // line feed comes before it.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
  const auto config = parse_config(text, "/g");
  ASSERT_TRUE(config) << config.error().text;
  EXPECT_EQ(config->game, "Vormi.exe");
  EXPECT_TRUE(config->feed.has_value());
  EXPECT_TRUE(config->unity_manifest.has_value());
  // The keys are expected in alphabetical order.
  EXPECT_LT(text.find("\"feed\""), text.find("\"game\""));
  EXPECT_LT(text.find("\"manifest\""), text.find("\"public_key\""));
}

TEST(ReadLinks, DefaultsFromHostAndPerKeyOverrides) {
  TempFolder folder;
  // The folder is still empty, so these links come from the manifest's host alone. There is no
  // default for discord, which stays unset.
  const auto defaults = read_links(folder.path(), kManifest);
  EXPECT_EQ(defaults,
            (LauncherLinks{std::nullopt, "https://games.example/", "https://games.example/wiki",
                           "https://games.example/register"}));
  // A loopback manifest gives no public host to build on, so no link is set.
  EXPECT_EQ(read_links(folder.path(), "http://127.0.0.1:8/updates/live/manifest.json"),
            LauncherLinks{});

  // Four keys, four outcomes: the wiki is not a string, the discord address is 301 bytes and so
  // one too long, the site is valid, and signup is absent.
  folder.write("launcher.json", R"({"links":{"wiki":5,"discord":"https://)" +
                                    std::string(293, 'd') + R"(","site":"https://s.example/x"}})");
  const auto links = read_links(folder.path(), kManifest);
  // A bad override removes the link rather than bringing the default back; only a key that is
  // absent, like signup, keeps its default.
  EXPECT_FALSE(links.wiki);
  EXPECT_FALSE(links.discord);
  EXPECT_EQ(links.site, "https://s.example/x");
  EXPECT_EQ(links.signup, "https://games.example/register");

  // A blank inside the address and a scheme other than http or https are both refused; signup
  // loses its default here because the key is present.
  folder.write("launcher.json",
               R"({"links":{"discord":"https://d.example/a b","signup":"ftp://x"}})");
  const auto bad = read_links(folder.path(), kManifest);
  EXPECT_FALSE(bad.discord);
  EXPECT_FALSE(bad.signup);
}

}  // namespace
}  // namespace quarnel

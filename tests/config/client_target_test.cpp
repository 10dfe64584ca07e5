/*
 * Checks how one parsed launcher configuration is turned into the settings of a single client.
 * Each test builds a document as text, runs it through parse_config and then asks for_client for
 * the main or the unity client. The two must differ in folder, layout, arguments and baseline but
 * share the public key.
 */
#include "config/client_target.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

const std::string kKey = "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a";

// `extra` is pasted in right after the key's closing quote, so it must start with a comma. A
// document that fails to parse is reported here, and an empty configuration is returned so the
// calling test can go on.
LauncherConfig config_from(const std::string& manifest, const std::string& extra = "") {
  const auto config = parse_config(
      R"({"manifest":")" + manifest + R"(","public_key":")" + kKey + "\"" + extra + "}", "/g");
  EXPECT_TRUE(config);
  return config ? *config : LauncherConfig{};
}

TEST(ForClient, TheMainClientIsTheFlatGameFolderWithItsArgumentsAndBaseline) {
  const LauncherConfig config = config_from("https://games.example/updates/live/manifest.json",
                                            R"(,"args":["-x"],"baseline":9,"game":"Game.exe")");
  const auto main = for_client(config, ClientKind::main);
  ASSERT_TRUE(main);
  EXPECT_EQ(*main, main_client(config));
  EXPECT_EQ(main->client, ClientKind::main);
  EXPECT_EQ(main->folder, std::filesystem::path("/g"));
  EXPECT_EQ(main->manifest, "https://games.example/updates/live/manifest.json");
  EXPECT_EQ(main->game, "Game.exe");
  EXPECT_EQ(main->args, std::vector<std::string>{"-x"});
  EXPECT_EQ(main->public_key, config.public_key);
  EXPECT_EQ(main->baseline, 9u);
  EXPECT_EQ(main->layout, FileLayout::flat);
}

TEST(ForClient, UnityLivesInItsSubfolderAsATreeWithoutArgumentsOrBaseline) {
  const LauncherConfig config = config_from("https://games.example/updates/live/manifest.json",
                                            R"(,"args":["-x"],"baseline":9)");
  const auto unity = for_client(config, ClientKind::unity);
  ASSERT_TRUE(unity);
  EXPECT_EQ(unity->client, ClientKind::unity);
  // The document names no unity manifest: the address comes from the main one, with "live"
  // replaced by "unity".
  EXPECT_EQ(unity->manifest, "https://games.example/updates/unity/manifest.json");
  EXPECT_EQ(unity->game, "VormiUnity.exe");
  EXPECT_TRUE(unity->args.empty());
  EXPECT_EQ(unity->folder, std::filesystem::path("/g") / "unity");
  EXPECT_EQ(unity->public_key, config.public_key);
  EXPECT_EQ(unity->baseline, 0u);
  EXPECT_EQ(unity->layout, FileLayout::tree);

  // Without an "updates" segment no unity address can be derived, so there is no unity client to
  // return.
  EXPECT_FALSE(for_client(config_from("https://h/live/manifest.json"), ClientKind::unity));
}

}  // namespace
}  // namespace quarnel

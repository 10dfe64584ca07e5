#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fakes/dev_server.h"
#include "publish_fixture.h"
#include "vectors.h"

namespace quarnel {
namespace {

// A release of a small file and a file of three 1 MiB pieces, served from site/updates/live.
class PublishServedTest : public PublishTest {
 protected:
  void SetUp() override {
    PublishTest::SetUp();
    folder_.write("src/Vormi.exe", "game program");
    folder_.write("src/data.pack", pattern(2 * kMiB + 100, 7));
    const auto published =
        run(kPublisher, {"release", "--key", key_file().string(), "--src", src().string(), "--out",
                         live().string(), "--version", "5", "--package", "5", "--game", "Vormi.exe",
                         "--chunk", "1048576"});
    ASSERT_EQ(published.exit_code, 0) << published.errors;
  }

  fs::path live() const { return folder_.path() / "site" / "updates" / "live"; }

  static std::string stored_path(const std::string& content) {
    const std::string sha = testing::sha256_hex_of(content);
    return "/updates/live/native/" + sha.substr(0, 2) + "/" + sha;
  }

  platform::ProcessOutcome verify_served(const std::string& faults,
                                         std::vector<std::string> extra = {}) {
    auto server = DevServer::start(folder_.path() / "site", faults);
    EXPECT_TRUE(server) << (server ? "" : server.error());
    if (!server) return {-1, {}, {}};
    std::vector<std::string> arguments = {"verify", server.value()->url("/updates/live/"),
                                          "--public-key", public_hex_};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return run(kPublisher, arguments);
  }
};

TEST_F(PublishServedTest, ACorrectServerChecksOutWholeOrSampled) {
  const auto whole = verify_served("");
  EXPECT_EQ(whole.exit_code, 0) << whole.errors;
  EXPECT_NE(whole.output.find("version 5, 2 files"), std::string::npos) << whole.output;
  EXPECT_NE(whole.output.find("the headers and 4 fetched piece(s) and file(s) check out"),
            std::string::npos)
      << whole.output;

  const auto sampled = verify_served("", {"--sample", "2"});
  EXPECT_EQ(sampled.exit_code, 0) << sampled.errors;
  EXPECT_NE(sampled.output.find("2 fetched"), std::string::npos) << sampled.output;
}

TEST_F(PublishServedTest, EachServerFaultIsOneLineAndExitCodeOne) {
  const std::string big = stored_path(pattern(2 * kMiB + 100, 7));
  const std::string small = stored_path("game program");
  const std::string big_name = big.substr(std::string("/updates/live/").size());
  const std::pair<std::string, std::string> cases[] = {
      {small + " status 404", small.substr(14) + " (Vormi.exe): missing (HTTP 404)"},
      {big + " corrupt 1048580",
       big_name + " (data.pack): piece 2 of 3 does not match its listed SHA-256"},
      {big + " whole", big_name + " (data.pack): the server ignores byte ranges"},
      {small + " corrupt 0", small.substr(14) + " (Vormi.exe): does not match its listed SHA-256"},
      {"/updates/live/manifest.json status 503", "manifest.json: HTTP 503"},
  };
  for (const auto& [fault, line] : cases) {
    const auto checked = verify_served(fault + "\n");
    EXPECT_EQ(checked.exit_code, 1) << fault;
    EXPECT_NE(checked.errors.find(line + (line.ends_with("503") ? " from" : "")), std::string::npos)
        << fault << "\n"
        << checked.errors;
    EXPECT_NE(checked.output.find("1 problem(s)"), std::string::npos)
        << fault << "\n"
        << checked.output << checked.errors;
  }
}

TEST_F(PublishServedTest, AManifestSignedByAnotherKeyIsNamed) {
  const auto other = run(kPublisher, {"keygen", "--out", (folder_.path() / "other.pem").string()});
  ASSERT_EQ(other.exit_code, 0);
  const std::string other_hex = other.output.substr(0, 64);
  auto server = DevServer::start(folder_.path() / "site");
  ASSERT_TRUE(server) << server.error();
  const auto checked = run(
      kPublisher,
      {"verify", server.value()->url("/updates/live/manifest.json"), "--public-key", other_hex});
  EXPECT_EQ(checked.exit_code, 1);
  EXPECT_NE(checked.errors.find("manifest.json: signed by another key (" + public_hex_ + ")"),
            std::string::npos)
      << checked.errors;
}

TEST_F(PublishServedTest, FeedCheckReportsWhatTheWindowShowsPerLanguage) {
  folder_.write("site/vormi_launcher_feed.php", R"({"format": 1,
    "en": {"news": [{"title": "Out now", "date": "2025-03-14", "tag": "update",
                     "url": "https://example.com/n"}],
           "changelog": [{"title": "Version 2", "lines": ["Faster"]}]}})");
  auto server = DevServer::start(folder_.path() / "site");
  ASSERT_TRUE(server) << server.error();
  const auto good =
      run(kPublisher, {"feed", "check", server.value()->url("/vormi_launcher_feed.php")});
  EXPECT_EQ(good.exit_code, 0) << good.errors;
  EXPECT_NE(good.output.find("Portuguese (section \"en\", as there is no \"pt-BR\" section): 1 "
                             "news, 1 changelog entries shown"),
            std::string::npos)
      << good.output;
  EXPECT_NE(good.output.find("English (section \"en\"): 1 news"), std::string::npos) << good.output;
  EXPECT_NE(good.output.find("news 1: \"Out now\" 2025-03-14"), std::string::npos) << good.output;

  const auto missing = run(kPublisher, {"feed", "check", server.value()->url("/none.php")});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.errors.find("HTTP 404"), std::string::npos) << missing.errors;
}

TEST_F(PublishServedTest, FeedCheckNamesEveryEntryOrPartTheWindowDrops) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"format": 1, "en": {"news": [)", "the feed is not valid JSON"},
      {R"({"format": 2, "en": {}})", "the feed's root is not an object with \"format\": 1"},
      {R"({"format": 1, "en": {"news": [{"text": "no title"}]}})",
       "English news 1: dropped, it has no usable \"title\""},
      {R"({"format": 1, "en": {"news": [{"title": "T", "tag": "sale"}]}})",
       "English news 1: the tag \"sale\" is unknown and shows as news"},
      {R"({"format": 1, "pt-BR": {"changelog": [{"title": "T", "tag": "fix"}]}})",
       "Portuguese changelog 1: the tag \"fix\" is unknown and shows as update"},
      {R"({"format": 1, "en": {"news": [{"title": "T", "url": "http://example.com/"}]}})",
       "English news 1: the url \"http://example.com/\" is dropped"},
      {R"({"format": 1, "en": {"news": [{"title": "T", "image": "https://a b/c.png"}]}})",
       "English news 1: the image \"https://a b/c.png\" is dropped"},
      {R"({"format": 1, "news": []})", "English: no \"pt-BR\" or \"en\" section"},
  };
  for (const auto& [document, line] : cases) {
    folder_.write("feed.json", document);
    const auto checked =
        run(kPublisher, {"feed", "check", (folder_.path() / "feed.json").string()});
    EXPECT_EQ(checked.exit_code, 1) << document;
    EXPECT_NE(checked.errors.find(line), std::string::npos) << document << "\n" << checked.errors;
  }

  std::string eleven;
  for (int i = 1; i <= 11; ++i) eleven += std::string(i > 1 ? "," : "") + R"({"title": "N"})";
  folder_.write("feed.json", R"({"format": 1, "en": {"news": [)" + eleven + "]}}");
  const auto many = run(kPublisher, {"feed", "check", (folder_.path() / "feed.json").string()});
  EXPECT_NE(many.errors.find("English news 11: not shown, only the first 10 usable entries are"),
            std::string::npos)
      << many.errors;
  EXPECT_EQ(many.errors.find("news 10:"), std::string::npos) << many.errors;
}

}  // namespace
}  // namespace quarnel

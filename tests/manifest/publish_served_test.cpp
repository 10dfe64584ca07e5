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

// What stops players is a fault (standard error, exit 1); what only delays them or slows them
// down is advice (standard output, exit 0).
TEST_F(PublishServedTest, EachServerBehaviourIsAFaultOrAdvice) {
  const std::string big = stored_path(pattern(2 * kMiB + 100, 7));
  const std::string small = stored_path("game program");
  const std::string big_name = big.substr(std::string("/updates/live/").size());
  const std::string small_name = small.substr(std::string("/updates/live/").size());
  const std::string manifest = "/updates/live/manifest.json";
  enum class Verdict { fault, advice };
  struct Case {
    std::string faults;
    Verdict verdict;
    std::string line;
  };
  const Case cases[] = {
      {small + " status 404\n", Verdict::fault, small_name + " (Vormi.exe): missing (HTTP 404)"},
      {big + " corrupt 1048580\n", Verdict::fault,
       big_name + " (data.pack): piece 2 of 3 does not match its listed SHA-256"},
      {small + " corrupt 0\n", Verdict::fault,
       small_name + " (Vormi.exe): does not match its listed SHA-256"},
      {small + " short 3\n", Verdict::fault, small_name + " (Vormi.exe): 9 bytes, listed with 12"},
      {manifest + " status 503\n", Verdict::fault, "manifest.json: HTTP 503 from"},
      {big + " flood " + std::to_string(3 * kMiB) + "\n", Verdict::fault,
       big_name + " (data.pack): does not match its listed size and SHA-256"},
      // A web server left at its defaults: no Cache-Control anywhere.
      {manifest + " bare\n" + small + " bare\n" + big + " bare\n", Verdict::advice,
       "advice: manifest.json: served without Cache-Control"},
      {manifest + " bare\n" + small + " bare\n" + big + " bare\n", Verdict::advice,
       "advice: native/: files are served without Cache-Control"},
      {big + " whole\n", Verdict::advice,
       "advice: " + big_name + " (data.pack): the server ignores byte ranges"},
      {manifest + " age 600\n", Verdict::advice,
       "advice: manifest.json: a cache answered a request with a new query from a copy 600 "
       "seconds old"},
  };
  for (const Case& c : cases) {
    const auto checked = verify_served(c.faults);
    if (c.verdict == Verdict::fault) {
      EXPECT_EQ(checked.exit_code, 1) << c.faults;
      EXPECT_NE(checked.errors.find(c.line), std::string::npos) << c.faults << "\n"
                                                                << checked.errors;
      EXPECT_NE(checked.output.find("players would not get this release as published"),
                std::string::npos)
          << c.faults << "\n"
          << checked.output;
    } else {
      EXPECT_EQ(checked.exit_code, 0) << c.faults << "\n" << checked.errors;
      EXPECT_EQ(checked.errors, "") << c.faults;
      EXPECT_NE(checked.output.find(c.line), std::string::npos) << c.faults << "\n"
                                                                << checked.output;
      EXPECT_NE(checked.output.find("players get this release as published"), std::string::npos)
          << c.faults << "\n"
          << checked.output;
    }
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

// Every picture the window would fetch is fetched and decoded the same way; each one it cannot
// show names its entry, in each language that shows it.
TEST_F(PublishServedTest, FeedCheckFetchesAndDecodesEveryPicture) {
  const fs::path art = fs::path(QUARNEL_FIXTURES) / ".." / ".." / "resources" / "art";
  fs::create_directories(folder_.path() / "site" / "news");
  fs::copy_file(art / "crest.png", folder_.path() / "site" / "news" / "good.png");
  fs::copy_file(art / "news_update.jpg", folder_.path() / "site" / "news" / "good.jpg");
  folder_.write("site/news/huge.png",
                std::string("\x89PNG\r\n\x1a\n", 8) + std::string(5 * 1000 * 1000, 'x'));
  folder_.write("site/news/moving.gif", "GIF89a" + std::string(1000, '\0'));
  auto server = DevServer::start(folder_.path() / "site");
  ASSERT_TRUE(server) << server.error();
  const auto entry = [&](const std::string& title, const std::string& picture) {
    return R"({"title": ")" + title + R"(", "image": ")" + server.value()->url("/news/" + picture) +
           R"("})";
  };
  folder_.write("site/vormi_launcher_feed.php",
                R"({"format": 1, "en": {"news": [)" + entry("Png", "good.png") + "," +
                    entry("Huge", "huge.png") + "," + entry("Gif", "moving.gif") + "," +
                    entry("Gone", "gone.jpg") + R"(], "changelog": [)" + entry("Jpeg", "good.jpg") +
                    R"(]}, "pt-BR": {"news": [)" + entry("Sumiu", "gone.jpg") + "]}}");

  const auto checked =
      run(kPublisher, {"feed", "check", server.value()->url("/vormi_launcher_feed.php")});
  EXPECT_EQ(checked.exit_code, 1);
  const std::string huge = server.value()->url("/news/huge.png");
  const std::string gif = server.value()->url("/news/moving.gif");
  const std::string gone = server.value()->url("/news/gone.jpg");
  for (const std::string& line :
       {"English news 2: the image " + huge + " is larger than 409600 bytes",
        "English news 3: the image " + gif + " is neither a PNG nor a JPEG picture",
        "English news 4: the image " + gone + " cannot be fetched (HTTP 404)",
        "Portuguese news 1: the image " + gone + " cannot be fetched (HTTP 404)"}) {
    EXPECT_NE(checked.errors.find(line), std::string::npos) << line << "\n" << checked.errors;
  }
  EXPECT_EQ(checked.errors.find("good."), std::string::npos) << checked.errors;
  EXPECT_NE(checked.output.find("picture " + server.value()->url("/news/good.png") + ": 264 x 94"),
            std::string::npos)
      << checked.output;
  EXPECT_NE(checked.output.find("picture " + server.value()->url("/news/good.jpg") + ": 560 x 140"),
            std::string::npos)
      << checked.output;
  EXPECT_NE(checked.output.find("4 problem(s)"), std::string::npos) << checked.output;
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

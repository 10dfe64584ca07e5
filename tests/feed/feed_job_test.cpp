/*
 * Checks how a feed job turns a fetch and a cache file into one outcome on a channel. The fixture
 * runs the job on the calling thread against canned answers and a temporary game folder; the tests
 * then look at the outcome and at the files under .quarnel_launcher. A good answer is sent and
 * stored as it came, while a failed or refused one falls back to the stored copy, which must
 * itself be usable. The last test starts the job on a thread of its own.
 */
#include "feed/feed_job.h"

#include <gtest/gtest.h>

#include "common/file_text.h"
#include "config/user_settings.h"
#include "fakes/fake_transport.h"
#include "feed/feed_cache.h"
#include "temp_folder.h"

namespace quarnel {
namespace {

constexpr const char* kFeedUrl = "https://news.example.org/feed";
const std::string kGoodFeed =
    R"({"format":1,"pt-BR":{"news":[{"title":"Olá"}]},"en":{"news":[{"title":"Hello"}]}})";
const std::string kOtherFeed = R"({"format":1,"en":{"changelog":[{"title":"Patch"}]}})";

// Records the limits of every limited fetch.
class LimitRecordingTransport : public FakeTransport {
 public:
  // Pairs of seconds and bytes, in the order of the calls.
  std::vector<std::pair<std::uint32_t, std::uint64_t>> limits;

 protected:
  Result<std::string, TransferError> do_fetch_limited(const std::string& url, std::uint32_t seconds,
                                                      std::uint64_t bytes,
                                                      std::stop_token stop) override {
    limits.emplace_back(seconds, bytes);
    // Handing on to the fake keeps its canned answers and its record of calls working, which the
    // count of "fetch_limited" relies on.
    return FakeTransport::do_fetch_limited(url, seconds, bytes, stop);
  }
};

class FeedJobTest : public ::testing::Test {
 protected:
  FeedJobTest() {
    config.folder = game.path();
    config.feed = kFeedUrl;
  }

  // The job runs to its end inside this call, so its message must already be waiting. If none
  // came, the failed check marks the test and an empty outcome lets it go on without reading a
  // missing value.
  FeedOutcome run(Lang lang = Lang::en) {
    Channel<FeedOutcome> channel;
    run_feed_job(config, lang, transport, channel);
    auto outcome = channel.try_receive();
    EXPECT_TRUE(outcome);
    EXPECT_FALSE(channel.try_receive()) << "exactly one message";
    return outcome ? *outcome : FeedOutcome{};
  }

  std::string cache() const { return game.read(".quarnel_launcher/feed.json"); }
  void write_cache(const std::string& document) const {
    game.write(".quarnel_launcher/feed.json", document);
  }
  // Gives "" both when there is no feed and when the feed has no news, so tests that must tell
  // these apart look at the outcome itself.
  static std::string first_news_title(const FeedOutcome& outcome) {
    return outcome.feed && !outcome.feed->news.empty() ? outcome.feed->news[0].title : "";
  }

  TempFolder game;
  LauncherConfig config;
  LimitRecordingTransport transport;
};

TEST_F(FeedJobTest, FreshFeedIsSentAndCached) {
  transport.serve(kFeedUrl, kGoodFeed);
  const FeedOutcome outcome = run(Lang::en);
  EXPECT_FALSE(outcome.cached);
  EXPECT_EQ(first_news_title(outcome), "Hello");
  EXPECT_EQ(cache(), kGoodFeed);
  EXPECT_FALSE(std::filesystem::exists(game.path() / ".quarnel_launcher/feed.tmp"));
  ASSERT_EQ(transport.limits.size(), 1u);
  EXPECT_EQ(transport.limits[0], std::make_pair(std::uint32_t{10}, std::uint64_t{131072}));
}

TEST_F(FeedJobTest, FeedWithoutSectionsIsAValidEmptyFeedAndIsCached) {
  transport.serve(kFeedUrl, R"({"format":1})");
  // An empty feed is not the same as no feed: here the outcome holds a Feed with nothing in it,
  // and the document is still worth caching.
  EXPECT_EQ(run(), (FeedOutcome{Feed{}, false}));
  EXPECT_EQ(cache(), R"({"format":1})");
}

TEST_F(FeedJobTest, NoAddressMeansNoFeedAndNoTransfer) {
  config.feed.reset();
  // A usable cache is in place, so the empty outcome shows that without an address the cache is
  // not read as a substitute.
  write_cache(kGoodFeed);
  EXPECT_EQ(run(), FeedOutcome{});
  EXPECT_EQ(transport.count("fetch_limited"), 0u);
}

TEST_F(FeedJobTest, NetworkDownWithoutCacheSendsNoFeed) {
  transport.fail_with(kFeedUrl, TransferError{"curl 6: Could not resolve host", std::nullopt});
  EXPECT_EQ(run(), FeedOutcome{});
  EXPECT_FALSE(std::filesystem::exists(game.path() / ".quarnel_launcher/feed.json"));
}

TEST_F(FeedJobTest, CachedCopyIsReadInTheCurrentLanguage) {
  transport.fail_with(kFeedUrl, TransferError{"curl 28: timed out", std::nullopt});
  write_cache(kGoodFeed);
  // The cache holds the whole document, not the section once shown, so the same file answers in
  // Portuguese here and in English below.
  const FeedOutcome pt = run(Lang::pt);
  EXPECT_TRUE(pt.cached);
  EXPECT_EQ(first_news_title(pt), "Olá");
  EXPECT_EQ(first_news_title(run(Lang::en)), "Hello");
}

// Every refused answer falls back to the cache and leaves it byte for byte as it was.
TEST_F(FeedJobTest, RefusedAnswersNeverReplaceTheCache) {
  // In turn: not JSON, another format number, one byte over the size limit, nesting too deep, and
  // nothing at all.
  const std::string refused[] = {
      "<html>502 Bad Gateway</html>",
      R"({"format":2,"en":{"news":[{"title":"x"}]}})",
      std::string(kMaxFeedBytes + 1, ' '),
      std::string(200, '[') + std::string(200, ']'),
      "",
  };
  // Written once, before the loop, so a change made by one refused answer would also show in the
  // rounds after it.
  write_cache(kGoodFeed);
  for (const std::string& body : refused) {
    transport.serve(kFeedUrl, body);
    const FeedOutcome outcome = run();
    EXPECT_TRUE(outcome.cached) << body.substr(0, 40);
    EXPECT_EQ(first_news_title(outcome), "Hello");
    EXPECT_EQ(cache(), kGoodFeed);
  }
}

TEST_F(FeedJobTest, UnusableCacheGivesNoFeed) {
  transport.fail_with(kFeedUrl, TransferError{"down", std::nullopt});
  // The last one is a good feed followed by blanks, so its size alone makes it unusable.
  const std::string unusable[] = {"not json", R"({"format":"1"})",
                                  kGoodFeed + std::string(kMaxFeedBytes, ' ')};
  for (const std::string& cached : unusable) {
    write_cache(cached);
    EXPECT_EQ(run(), FeedOutcome{}) << cached.substr(0, 40);
  }
}

TEST_F(FeedJobTest, FailedCacheWriteStillSendsTheFreshFeed) {
  transport.serve(kFeedUrl, kOtherFeed);
  // A folder where feed.json should be: the rename fails and the temporary file is removed.
  std::filesystem::create_directories(game.path() / ".quarnel_launcher/feed.json/keep");
  FeedOutcome outcome = run();
  EXPECT_FALSE(outcome.cached);
  ASSERT_TRUE(outcome.feed);
  EXPECT_EQ(outcome.feed->changelog.size(), 1u);
  // The inner folder is still there, so nothing was deleted to make room for the cache.
  EXPECT_TRUE(std::filesystem::is_directory(game.path() / ".quarnel_launcher/feed.json/keep"));
  EXPECT_FALSE(std::filesystem::exists(game.path() / ".quarnel_launcher/feed.tmp"));

  // A file where the data folder should be: it cannot even be created.
  TempFolder other;
  other.write(".quarnel_launcher", "a file");
  // The transport still has its canned answer; the folder is all that changes for the second run.
  config.folder = other.path();
  outcome = run();
  EXPECT_FALSE(outcome.cached);
  EXPECT_TRUE(outcome.feed);
  EXPECT_EQ(other.read(".quarnel_launcher"), "a file");
}

TEST_F(FeedJobTest, CacheIsReplacedByTheNextGoodDocument) {
  write_cache(kGoodFeed);
  // A leftover temporary file must neither stop the next write nor survive it.
  game.write(".quarnel_launcher/feed.tmp", "leftover of a crash");
  transport.serve(kFeedUrl, kOtherFeed);
  EXPECT_FALSE(run().cached);
  EXPECT_EQ(cache(), kOtherFeed);
  EXPECT_FALSE(std::filesystem::exists(game.path() / ".quarnel_launcher/feed.tmp"));
}

TEST(StartFeedJob, ReplyArrivesFromItsOwnThreadEvenWhenTheWindowDroppedItsEnd) {
  TempFolder game;
  LauncherConfig config;
  config.folder = game.path();
  config.feed = kFeedUrl;
  auto transport = std::make_shared<FakeTransport>();
  transport->serve(kFeedUrl, kGoodFeed);

  auto channel = std::make_shared<Channel<FeedOutcome>>();
  // Joining first means the job has ended, so one try_receive is enough and the temporary folder
  // outlives the job's work.
  start_feed_job(config, Lang::pt, transport, channel).join();
  const auto outcome = channel->try_receive();
  ASSERT_TRUE(outcome);
  ASSERT_TRUE(outcome->feed);
  EXPECT_EQ(outcome->feed->news.at(0).title, "Olá");

  // A job whose channel the window no longer holds finishes on its own share of it.
  auto dropped = std::make_shared<Channel<FeedOutcome>>();
  // The weak pointer watches the channel without keeping it alive. The move below gives the job
  // the test's only share, so the channel expires once the finished job lets go of it.
  std::weak_ptr<Channel<FeedOutcome>> watch = dropped;
  start_feed_job(config, Lang::en, transport, std::move(dropped)).join();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace quarnel

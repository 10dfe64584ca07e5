/*
 * Turns a configured feed address into a single FeedOutcome message, sent from a background job.
 * The network is tried first and the cache is read when that yields no parsed feed, so a refused
 * document ends the same way as a failed transfer. start_feed_job moves the configuration into the
 * job's closure, which also holds shares of the transport and the channel, so the caller may let
 * go of its own.
 */
#include "feed/feed_job.h"

#include <utility>

#include "feed/feed_cache.h"
#include "feed/parse_feed.h"

namespace quarnel {
namespace {

std::optional<Feed> fetch_fresh_feed(const LauncherConfig& config, Lang lang,
                                     Transport& transport) {
  const auto body = transport.fetch_limited(*config.feed, kFeedFetchSeconds, kMaxFeedBytes);
  if (!body) return std::nullopt;
  auto feed = parse_feed(*body, lang);
  if (!feed) return std::nullopt;
  // Only a document that parsed may replace the last good copy; a failed write changes nothing.
  store_feed_cache(config.folder, *body);
  return std::move(*feed);
}

FeedOutcome feed_outcome(const LauncherConfig& config, Lang lang, Transport& transport) {
  // This check is also the precondition of fetch_fresh_feed, which dereferences config.feed
  // without testing it.
  if (!config.feed) return {};
  if (auto fresh = fetch_fresh_feed(config, lang, transport)) return {std::move(fresh), false};
  if (auto cached = read_cached_feed(config.folder, lang)) return {std::move(cached), true};
  return {};
}

}  // namespace

void run_feed_job(const LauncherConfig& config, Lang lang, Transport& transport,
                  Channel<FeedOutcome>& sender) {
  sender.send(feed_outcome(config, lang, transport));
}

Job start_feed_job(LauncherConfig config, Lang lang, std::shared_ptr<Transport> transport,
                   std::shared_ptr<Channel<FeedOutcome>> sender, const JobStarter& start) {
  return start_job_or(
      start,
      [config = std::move(config), lang, transport, sender](std::stop_token) {
        run_feed_job(config, lang, *transport, *sender);
      },
      [&sender](const std::string&) { sender->send(FeedOutcome{}); });
}

}  // namespace quarnel

#pragma once

#include <memory>

#include "common/channel.h"
#include "common/job.h"
#include "common/kinds.h"
#include "config/launcher_config.h"
#include "feed/feed.h"
#include "net/transport.h"

namespace quarnel {

inline constexpr std::uint32_t kFeedFetchSeconds = 10;

// Fetches the feed of the configuration, keeps a good document in feed.json and sends exactly
// one outcome: the fresh feed, else the cached copy read in `lang`, else no feed.
void run_feed_job(const LauncherConfig& config, Lang lang, Transport& transport,
                  Channel<FeedOutcome>& sender);

// Runs the feed job as a job of its own. The job keeps its own share of the channel, so the window
// may drop its end at any time; the reply is then simply lost. When no thread can be made, no
// feed is sent at once so that nobody waits for the reply, and the Job has no thread.
Job start_feed_job(LauncherConfig config, Lang lang, std::shared_ptr<Transport> transport,
                   std::shared_ptr<Channel<FeedOutcome>> sender,
                   const JobStarter& start = start_job);

}  // namespace quarnel

/*
 * Builds the app's services on the real system: curl transfers, job threads, clocks and the
 * desktop's file manager and browser. The starters that need the network hold shares of one
 * transport, which therefore lives as long as the last starter or job using it. Update, feed and
 * picture jobs answer through the channel handed to their starter, while the warm job gets a
 * cancel flag instead.
 */
#include "app/app_services.h"
#include "feed/feed_job.h"
#include "game/start_game.h"
#include "game/warm_job.h"
#include "net/curl_transport.h"
#include "platform/shell/open_external.h"

namespace quarnel {
namespace {

JobStarters threaded_jobs() {
  // Curl transfers hold no state, so the jobs share one transport.
  const std::shared_ptr<Transport> transport = std::make_shared<CurlTransport>();
  JobStarters jobs;
  // The Job is returned here, so the caller can stop and join an update, unlike the abandoned jobs
  // below.
  jobs.update = [transport](UpdateJob job, std::shared_ptr<Channel<JobEvent>> sender) {
    return start_update_job(std::move(job), transport, std::move(sender), start_job);
  };
  // Nothing waits for these: each keeps its own share of what it uses and ends on its own.
  jobs.feed = [transport](LauncherConfig config, Lang lang,
                          std::shared_ptr<Channel<FeedOutcome>> sender) {
    start_feed_job(std::move(config), lang, transport, std::move(sender)).abandon();
  };
  jobs.pictures = [transport](std::vector<std::string> addresses,
                              std::shared_ptr<Channel<PictureMessage>> sender) {
    start_picture_job(std::move(addresses), transport, std::move(sender), start_job).abandon();
  };
  // With the Job abandoned, the shared flag is the caller's remaining hold on it.
  jobs.warm = [](ClientTarget client, std::shared_ptr<std::atomic<bool>> cancel) {
    start_warm_job(std::move(client), std::move(cancel)).abandon();
  };
  return jobs;
}

}  // namespace

AppServices system_app_services(Environment environment, WindowShell& shell) {
  AppServices services;
  services.jobs = threaded_jobs();
  services.now = std::chrono::steady_clock::now;
  services.wall_now = std::chrono::system_clock::now;
  services.environment = std::move(environment);
  // Only the address is kept, so the shell must outlive every use of the services.
  services.shell = &shell;
  services.open_folder = platform::open_in_file_manager;
  services.open_url = platform::open_in_browser;
  // The environment comes with each call; the one moved into the services above is not captured.
  services.start_game = [](const GameStart& start, const Environment& game_environment) {
    return quarnel::start_game(start.client, start.program, start.ticket, game_environment);
  };
  return services;
}

}  // namespace quarnel

#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/app_view.h"
#include "app/job_event.h"
#include "app/news_entries.h"
#include "app/picture_job.h"
#include "app/screen_actions.h"
#include "app/update_state.h"
#include "common/channel.h"
#include "common/job.h"
#include "common/kinds.h"
#include "config/client_target.h"
#include "config/launcher_config.h"
#include "config/launcher_links.h"
#include "config/user_settings.h"
#include "feed/feed.h"

namespace quarnel {

// What the entry hands to the main window's controller.
struct AppStart {
  LauncherConfig config;  // with the extra command-line arguments appended to its args
  std::filesystem::path program_path;
  ClientKind client = ClientKind::main;
  Lang lang = Lang::pt;  // the start-up language; a saved one wins
  bool allow_dev_unity = false;
};

// The state of the main window and the controller behind it. Only the window thread touches it;
// the jobs report through channels, which are only ever polled. Once per frame the loop calls
// take_job_reports, makes textures of the pictures it returns, draws view() and hands the
// screens' requests to act.
class LauncherApp {
 public:
  // When the feed job and the first update run start: at once, or when the window calls
  // start_jobs (after its first frame, so that they do not compete with drawing it).
  enum class Jobs { start_now, start_later };
  // Loads the settings and links, shows the saved copy of the feed, and starts the feed job, then
  // the first update run, unless `jobs` leaves that to start_jobs.
  static LauncherApp create(AppStart start, AppServices services, Jobs jobs = Jobs::start_now);
  // Starts the feed job, then the first update run; once, for a controller made with start_later.
  void start_jobs();

  // Takes in, without waiting, what the update, feed and picture jobs have sent. Returns the news
  // pictures that arrived, decoded, for the window to make textures of (NewsTextures).
  [[nodiscard]] std::vector<PictureMessage> take_job_reports();
  // The state for this frame's drawing; valid until the controller next changes.
  AppView view() const;
  // Carries out the requests of one frame in their fixed order: language, close on play, cache,
  // folder, address, restart of the update, play.
  void act(const ScreenActions& actions);
  // How soon the window must draw again without input: while the feed is awaited.
  std::optional<std::chrono::milliseconds> repaint_within() const;
  // For a closing window: asks a running update to stop and waits for it to end, so that none of
  // its transfers outlives the window, and tells the warm job to stop.
  void close();

 private:
  LauncherApp(AppStart start, AppServices services);

  void start_update_job();
  void show_saved_feed();
  void start_feed_job();

  void take_update_event(JobEvent event);
  void take_progress(const UpdateProgress& message);
  void take_finished(Result<UpdateOutcome, UpdateError> result);
  void take_feed_reply();
  void take_feed_outcome(FeedOutcome outcome);
  std::vector<PictureMessage> take_pictures();

  void choose_language(Lang lang);
  void toggle_close_on_play();
  void clear_download_cache();
  void open_address(const std::string& address);
  void restart_if_asked(const ScreenActions& actions);
  void warm_step();
  void play(const std::string& program);

  bool busy() const;
  void save_settings_quietly();
  double seconds_since_open() const;

  AppStart start_;
  AppServices services_;
  std::string game_folder_text_;

  LauncherLinks links_;
  ClientTargets targets_;  // of the chosen client
  Lang lang_;
  UserSettings settings_;

  UpdateState update_state_;
  RunStatus status_ = RunStatus::CheckingUpdates;
  std::uint64_t bytes_done_ = 0;
  std::uint64_t bytes_total_ = 0;
  std::uint64_t files_done_ = 0;
  std::uint64_t files_total_ = 0;
  std::vector<SpeedSample> speed_samples_;
  std::chrono::steady_clock::time_point opened_at_;
  std::optional<UpdateError> window_error_;
  bool verify_requested_ = false;
  bool jobs_started_ = false;
  std::shared_ptr<std::atomic<bool>> warm_cancel_;
  Job update_job_;

  std::shared_ptr<Channel<JobEvent>> update_channel_;
  std::shared_ptr<Channel<PictureMessage>> picture_channel_;
  std::shared_ptr<Channel<FeedOutcome>> feed_receiver_;  // the current feed job's; none once read

  NewsKind news_ = NewsKind::loading;
  FeedOutcome feed_;
  std::vector<NewsEntry> news_entries_;
  std::uint64_t news_entries_version_ = 0;
  bool refreshing_saved_feed_ = false;      // the saved copy shows until the first reply
  std::set<std::string> pictures_arrived_;  // each address once, fetched or not
  std::size_t pictures_awaited_ = 0;        // asked of picture jobs, not yet arrived
  bool may_play_after_failure_ = false;
  bool game_present_ = false;  // as of the start and the last finished run
};

}  // namespace quarnel

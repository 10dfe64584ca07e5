/*
 * Keeps the state behind the launcher window and connects it to the background jobs. Jobs send
 * messages through channels; take_job_reports empties these without waiting and turns the messages
 * into fields, view shows the fields to the screens, and act applies what the user asked for,
 * which may start new jobs. The update state moves from Busy to Ready or Failed, and back to Busy
 * with each new run. A feed reply leads to picture requests, whose messages are handed to the
 * caller. close stops the update job and waits for it.
 */
#include "app/launcher_app.h"

#include <algorithm>

#include "app/speed_samples.h"
#include "build_settings.h"
#include "common/clean_text.h"
#include "common/path_text.h"
#include "config/data_folder.h"
#include "feed/feed_cache.h"
#include "game/play_decision.h"
#include "install/run_lock.h"
#include "text/window_patterns.h"

namespace quarnel {
namespace {

// The longest a feed reply or picture waits to be noticed when no input wakes the window.
constexpr std::chrono::milliseconds kFeedRepaint(200);
constexpr std::string_view kNoWarmVariable = "QUARNEL_NO_WARM";

// Runs the visitor over a variant whose alternatives each have their own handler.
template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
// Lets Overloaded{...} deduce its handler types from the lambdas it is given.
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

// The saved feed is taken before the jobs start, so there can be news to show before any reply.
// Unless `jobs` is start_now, nothing runs until start_jobs is called.
LauncherApp LauncherApp::create(AppStart start, AppServices services, Jobs jobs) {
  LauncherApp app(std::move(start), std::move(services));
  app.show_saved_feed();
  if (jobs == Jobs::start_now) app.start_jobs();
  return app;
}

// The exchange makes a second call do nothing, so the first feed and update jobs are not started
// twice.
void LauncherApp::start_jobs() {
  if (std::exchange(jobs_started_, true)) return;
  start_feed_job();
  start_update_job();
}

LauncherApp::LauncherApp(AppStart start, AppServices services)
    : start_(std::move(start)),
      services_(std::move(services)),
      game_folder_text_(display_path(start_.config.folder)),
      update_channel_(std::make_shared<Channel<JobEvent>>()),
      picture_channel_(std::make_shared<Channel<PictureMessage>>()) {
  settings_ = load_settings(start_.config.folder);
  // A language saved in the settings wins over the one found at start.
  lang_ = settings_.lang.value_or(start_.lang);
  targets_ = client_targets(start_.config, start_.client);
  game_present_ = game_program_present(targets_);
  links_ = read_links(start_.config.folder, start_.config.manifest);
  // The zero point of seconds_since_open, and so of the speed samples.
  opened_at_ = services_.now();
  warm_cancel_ = std::make_shared<std::atomic<bool>>(false);
  update_state_ = update_state::Busy{};
  if (!start_.config.feed) news_ = NewsKind::none;
}

// Clears the counts and samples of the last run first, so the screens do not show its progress as
// that of the new one.
void LauncherApp::start_update_job() {
  update_state_ = update_state::Busy{};
  status_ = RunStatus::CheckingUpdates;
  bytes_done_ = bytes_total_ = files_done_ = files_total_ = 0;
  speed_samples_.clear();
  UpdateJob job{targets_, start_.program_path, {}};
  job.options.allow_dev_unity = start_.allow_dev_unity;
  // Takes the request and clears it: a later retry is an ordinary run unless verify is asked for
  // again.
  job.options.verify = std::exchange(verify_requested_, false);
  // The previous run has sent its result, so it is left to end on its own.
  update_job_ = services_.jobs.update(std::move(job), update_channel_);
}

void LauncherApp::start_feed_job() {
  if (!start_.config.feed) {
    news_ = NewsKind::none;
    return;
  }
  // A new channel: whatever an earlier feed job still sends goes to a channel nobody reads.
  feed_receiver_ = std::make_shared<Channel<FeedOutcome>>();
  services_.jobs.feed(start_.config, lang_, feed_receiver_);
}

// Without a saved copy the news state stays as it was, and the screens go on waiting for the
// reply.
void LauncherApp::show_saved_feed() {
  if (!start_.config.feed) return;
  auto saved = read_cached_feed(start_.config.folder, lang_);
  if (!saved) return;
  // Built before `saved` is moved from below.
  news_entries_ = news_entries(*saved);
  ++news_entries_version_;
  news_ = NewsKind::feed;
  feed_ = FeedOutcome{std::move(saved), true};
  // Its pictures are asked for with the reply, which most often brings the same ones.
  refreshing_saved_feed_ = true;
}

// To be called regularly, since messages have no effect until taken here. All waiting update
// messages are applied in order, so of several progress messages only the last one's counts are
// seen. Pictures are returned because this class keeps just their addresses.
std::vector<PictureMessage> LauncherApp::take_job_reports() {
  while (auto event = update_channel_->try_receive()) take_update_event(std::move(*event));
  take_feed_reply();
  return take_pictures();
}

void LauncherApp::take_update_event(JobEvent event) {
  std::visit(
      Overloaded{
          [this](job_event::Progress& progress) { take_progress(progress.message); },
          [this](job_event::Finished& finished) { take_finished(std::move(finished.result)); },
      },
      event);
}

// std::visit needs a handler for every alternative, so the messages that change nothing here have
// empty ones.
void LauncherApp::take_progress(const UpdateProgress& message) {
  std::visit(Overloaded{
                 [this](const progress::Status& status) { status_ = status.code; },
                 [this](const progress::BytesDone& bytes) {
                   bytes_done_ = bytes.done;
                   bytes_total_ = bytes.total;
                   add_speed_sample(speed_samples_, seconds_since_open(), bytes.done);
                 },
                 [this](const progress::FilesDone& files) {
                   files_done_ = files.done;
                   files_total_ = files.total;
                 },
                 [](const progress::FileStarted&) {},
                 [](const progress::WaitingForFile&) {},
             },
             message);
}

// On failure the error is read for the play decision before it is moved into the state. On success
// the game counts as present without another look at the disk.
void LauncherApp::take_finished(Result<UpdateOutcome, UpdateError> result) {
  if (!result) {
    // Decided once: for an unpublished Unity client it looks at the disk.
    may_play_after_failure_ = starts_after_failed_update(result.error(), targets_);
    game_present_ = game_program_present(targets_);
    update_state_ = update_state::Failed{std::move(result).error()};
    return;
  }
  warm_step();
  game_present_ = true;
  update_state_ = update_state::Ready{std::move(result).value()};
}

void LauncherApp::take_feed_reply() {
  if (!feed_receiver_) return;
  auto outcome = feed_receiver_->try_receive();
  if (!outcome) return;
  // An empty receiver means that no reply is awaited; this also ends the timed repaints of
  // repaint_within, unless pictures are still due.
  feed_receiver_.reset();
  take_feed_outcome(std::move(*outcome));
}

void LauncherApp::take_feed_outcome(FeedOutcome outcome) {
  refreshing_saved_feed_ = false;
  if (!outcome.feed) {
    // Without a feed the entries on screen stay as they are.
    news_ = NewsKind::none;
    feed_ = std::move(outcome);
    return;
  }
  news_entries_ = news_entries(*outcome.feed);
  // Tells the news panel that the entries were rebuilt, even when their number is the same.
  ++news_entries_version_;
  news_ = NewsKind::feed;
  feed_ = std::move(outcome);

  std::vector<std::string> wanted = picture_addresses(news_entries_);
  // Pictures that have arrived are not fetched again, for instance after a change of language. Of
  // three addresses with one arrived, two are requested and the awaited count grows by 2.
  std::erase_if(wanted,
                [this](const std::string& address) { return pictures_arrived_.contains(address); });
  if (wanted.empty()) return;
  pictures_awaited_ += wanted.size();
  services_.jobs.pictures(std::move(wanted), picture_channel_);
}

std::vector<PictureMessage> LauncherApp::take_pictures() {
  std::vector<PictureMessage> arrived;
  while (auto message = picture_channel_->try_receive()) {
    // The count stops at zero, so an extra message cannot take it below.
    if (pictures_awaited_ > 0) --pictures_awaited_;
    // Recorded whatever the message holds, so an address that was answered is not asked for again.
    pictures_arrived_.insert(message->address);
    arrived.push_back(std::move(*message));
  }
  return arrived;
}

// Copies small values and points at the larger ones. The outcome and error pointers lead into
// update_state_, so a new run or result makes them invalid; take a fresh view after such a change.
AppView LauncherApp::view() const {
  AppView view;
  view.lang = lang_;
  view.client = targets_.kind;
  view.launcher_version = build::kLauncherVersion;
  view.update_state = kind_of(update_state_);
  if (const auto* ready = std::get_if<update_state::Ready>(&update_state_)) {
    view.outcome = &ready->outcome;
  }
  if (const auto* failed = std::get_if<update_state::Failed>(&update_state_)) {
    view.error = &failed->error;
  }
  view.status = status_;
  view.bytes_done = bytes_done_;
  view.bytes_total = bytes_total_;
  view.files_done = files_done_;
  view.files_total = files_total_;
  view.speed_samples = speed_samples_;
  view.seconds_since_open = seconds_since_open();
  view.window_error = window_error_ ? &*window_error_ : nullptr;
  view.settings = settings_;
  view.links = &links_;
  view.game_folder = game_folder_text_;
  // Needs view.outcome, which is set above and is null unless the update is Ready.
  view.program = program_to_start(targets_, view.outcome);
  view.has_unity_client = start_.config.unity_manifest.has_value();
  view.news = news_;
  // feed_ may also hold a reply without a feed, so it is shown only while the news state says
  // there is one.
  view.feed = news_ == NewsKind::feed ? &feed_ : nullptr;
  view.refreshing_saved_feed = refreshing_saved_feed_;
  view.news_entries = news_entries_;
  view.news_entries_version = news_entries_version_;
  view.may_play_after_failure = may_play_after_failure_;
  view.game_present = game_present_;
  // Without a calendar clock the day stays 0.
  if (services_.wall_now) view.today = utc_day_number(services_.wall_now());
  return view;
}

// The order matters when one frame brings several actions. The cache is cleared before a restart,
// which makes the launcher busy and would block the clearing. Play comes last, so it uses a client
// chosen in the same frame.
void LauncherApp::act(const ScreenActions& actions) {
  if (actions.choose_lang) choose_language(*actions.choose_lang);
  if (actions.toggle_close_on_play) toggle_close_on_play();
  if (actions.clear_cache && !busy()) clear_download_cache();
  // Like the settings and the cache, the file manager is optional: its failure is dropped.
  if (actions.open_folder) static_cast<void>(services_.open_folder(start_.config.folder));
  if (actions.open_url) open_address(*actions.open_url);
  restart_if_asked(actions);
  if (actions.play) play(*actions.play);
}

// No value means that nothing outside the update run is awaited, so no timed repaint is asked for
// here.
std::optional<std::chrono::milliseconds> LauncherApp::repaint_within() const {
  // A reply that arrives while nobody touches the window still shows within this time.
  if (feed_receiver_ || pictures_awaited_ > 0) return kFeedRepaint;
  return std::nullopt;
}

// The feed depends on the language and is fetched again; the update run is left alone.
void LauncherApp::choose_language(Lang lang) {
  lang_ = lang;
  settings_.lang = lang;
  save_settings_quietly();
  start_feed_job();
}

void LauncherApp::toggle_close_on_play() {
  settings_.close_on_play = !settings_.close_on_play;
  save_settings_quietly();
}

void LauncherApp::clear_download_cache() {
  // Another launcher's run may be using the stage: the cache goes only while nobody holds the
  // folder (tried once, since the window never waits).
  const DataFolder data(start_.config.folder);
  const auto lock = lock_for_update(data, std::chrono::milliseconds(0));
  if (!lock) return;
  std::error_code error;
  // The error_code form does not throw, and a failed removal is dropped.
  std::filesystem::remove_all(data.stage(), error);
}

// Only the address the check hands back reaches the browser; a refused one is ignored.
void LauncherApp::open_address(const std::string& address) {
  if (const auto safe = is_safe_web_url(address)) static_cast<void>(services_.open_url(*safe));
}

// Collects verify, a new client and retry into one restart, so several in one frame start a single
// run.
void LauncherApp::restart_if_asked(const ScreenActions& actions) {
  bool restart = false;
  // A verify request during a run would be lost in it; it is ignored instead.
  if (actions.verify && !busy()) {
    verify_requested_ = true;
    restart = true;
  }
  if (actions.choose_client) {
    settings_.client = *actions.choose_client;
    save_settings_quietly();
    targets_ = client_targets(start_.config, *actions.choose_client);
    restart = true;
  }
  if (actions.retry) restart = true;
  if (!restart) return;
  // A failed game start from before does not stay on screen during the new run.
  window_error_.reset();
  start_update_job();
}

// Stops the previous warm job even when the variable then keeps a new one from starting.
void LauncherApp::warm_step() {
  warm_cancel_->store(true);
  if (services_.environment.raw(std::string(kNoWarmVariable)) == "1") return;
  // A new flag rather than a reset one: the old job still holds the old flag, and clearing that
  // would let it carry on.
  warm_cancel_ = std::make_shared<std::atomic<bool>>(false);
  services_.jobs.warm(targets_.to_start(), warm_cancel_);
}

// Warming is cancelled before the game starts. When the update is not Ready, as with "Play
// anyway", the start is planned without an outcome. If the start fails, the window stays open and
// view passes on the error.
void LauncherApp::play(const std::string& program) {
  warm_cancel_->store(true);
  const auto* ready = std::get_if<update_state::Ready>(&update_state_);
  const GameStart start = plan_game_start(targets_, program, ready ? &ready->outcome : nullptr);
  const auto started = services_.start_game(start, services_.environment);
  if (!started) {
    window_error_ = started.error();
    return;
  }
  if (settings_.close_on_play) {
    services_.shell->close();
  } else {
    services_.shell->minimise();
  }
}

// The stop must be requested before join, or closing would wait for the whole run to finish. The
// warm job is only told to stop, not waited for.
void LauncherApp::close() {
  warm_cancel_->store(true);
  update_job_.request_stop();
  update_job_.join();
}

bool LauncherApp::busy() const { return std::holds_alternative<update_state::Busy>(update_state_); }

void LauncherApp::save_settings_quietly() {
  static_cast<void>(save_settings(settings_, start_.config.folder));
}

double LauncherApp::seconds_since_open() const {
  return std::chrono::duration<double>(services_.now() - opened_at_).count();
}

}  // namespace quarnel

/*
 * Tests LauncherApp with substitutes for its jobs, window, clock and game start. The fixture
 * builds a configuration in a temporary folder, and open() creates the app, whose jobs FakeJobs
 * records together with their channels. A test answers on those channels, frame() lets the app
 * take the answers and then act on the user's requests, and view() shows the resulting state.
 * Settings and the saved feed are real files in the temporary folder, so a test that prepares them
 * writes them before open().
 */
#include "app/launcher_app.h"

#include <gtest/gtest.h>

#include "config/data_folder.h"
#include "feed/feed_cache.h"
#include "game/ticket.h"
#include "install/run_lock.h"
#include "temp_folder.h"
#include "text/formatters.h"

namespace quarnel {
namespace {

using namespace std::chrono_literals;

constexpr const char* kFeedUrl = "https://news.example.org/feed";

// Every job the controller starts, held instead of run; the test answers on their channels.
struct FakeJobs {
  struct FeedJob {
    Lang lang;
    std::shared_ptr<Channel<FeedOutcome>> channel;
  };
  struct WarmJob {
    ClientTarget client;
    // Shared with the app, so a test can see the flag being set after the job was handed over.
    std::shared_ptr<std::atomic<bool>> cancel;
  };

  std::vector<std::string> started;  // "feed" and "update", in order
  std::vector<UpdateJob> updates;
  // Holds the newest run's channel only, so finish() and send_progress() answer the latest run.
  std::shared_ptr<Channel<JobEvent>> update_channel;
  // Keeps every job's channel, because tests also answer jobs that a language switch has replaced.
  std::vector<FeedJob> feeds;
  std::vector<std::vector<std::string>> picture_lists;
  std::shared_ptr<Channel<PictureMessage>> picture_channel;
  std::vector<WarmJob> warms;
  // What the update job runs on a thread of its own, when a test gives it something to run.
  JobWork update_work;

  // The starters hold a pointer to this object, so it must outlive the app and stay where it is.
  // Assigning a fresh FakeJobs to the fixture's member clears the records and keeps the pointer
  // valid.
  JobStarters starters() {
    JobStarters jobs;
    jobs.update = [this](UpdateJob job, std::shared_ptr<Channel<JobEvent>> channel) -> Job {
      started.push_back("update");
      updates.push_back(std::move(job));
      update_channel = std::move(channel);
      // Without work there is no thread; the app stays busy until the test sends Finished on the
      // channel.
      if (!update_work) return {};
      auto running = start_job(update_work);
      return running ? std::move(*running) : Job();
    };
    jobs.feed = [this](LauncherConfig, Lang lang, std::shared_ptr<Channel<FeedOutcome>> channel) {
      started.push_back("feed");
      feeds.push_back({lang, std::move(channel)});
    };
    jobs.pictures = [this](std::vector<std::string> addresses,
                           std::shared_ptr<Channel<PictureMessage>> channel) {
      picture_lists.push_back(std::move(addresses));
      picture_channel = std::move(channel);
    };
    jobs.warm = [this](ClientTarget client, std::shared_ptr<std::atomic<bool>> cancel) {
      warms.push_back({std::move(client), std::move(cancel)});
    };
    return jobs;
  }
};

struct RecordingShell : WindowShell {
  void start_move() override { ++moves; }
  void minimise() override { ++minimised; }
  void close() override { ++closed; }
  int moves = 0;
  int minimised = 0;
  int closed = 0;
};

// One call of start_game, recorded even when the start is made to fail.
struct GameStartCall {
  GameStart start;
  bool warm_cancelled;  // the warm job's flag when the game was started
};

class LauncherAppTest : public ::testing::Test {
 protected:
  // Sets the defaults for every test: both clients and a feed are configured, and the language is
  // Portuguese. A test changes them before open(), because the app is created from start.
  LauncherAppTest() {
    start.config.manifest = "https://example.org/updates/live/manifest.json";
    start.config.unity_manifest = "https://example.org/updates/unity/manifest.json";
    start.config.feed = kFeedUrl;
    start.config.game = "Vormi.exe";
    start.config.unity_game = "VormiUnity.exe";
    start.config.folder = folder.path();
    start.program_path = folder.path() / "QuarnelLauncher.exe";
    start.lang = Lang::pt;
  }

  // May be called again in one test. The new app is created before emplace destroys the old one.
  void open() { app.emplace(LauncherApp::create(start, services())); }

  AppServices services() {
    AppServices s;
    s.jobs = jobs.starters();
    // Reads the fixture's clock on every call, so at() moves time for an app that is already open.
    s.now = [this] { return now; };
    // One hour before midnight: rounding to the nearest day would give the 14th, cutting off the
    // hours gives the 13th.
    s.wall_now = [] {
      return std::chrono::sys_days{std::chrono::year{2026} / 12 / 13} + std::chrono::hours(23);
    };
    s.environment = environment;
    s.shell = &shell;
    s.open_folder = [this](const std::filesystem::path& path) {
      opened_folders.push_back(path);
      return true;
    };
    s.open_url = [this](std::string_view address) {
      opened_urls.emplace_back(address);
      return true;
    };
    s.start_game = [this](const GameStart& game, const Environment&) -> Result<void, UpdateError> {
      // Reads the flag at the moment of the start, which is how a test can prove that the warm job
      // was stopped before the game started and not after. With no warm job the value is false.
      const bool cancelled = !jobs.warms.empty() && jobs.warms.back().cancel->load();
      game_starts.push_back({game, cancelled});
      if (start_error) return fail(*start_error);
      return {};
    };
    return s;
  }

  // Reports are taken before the actions, so a request is judged by the state the reports have
  // just brought. The list of arrived pictures is replaced each time and holds one frame's
  // pictures only.
  void frame(const ScreenActions& actions = {}) {
    arrived = app->take_job_reports();
    app->act(actions);
  }
  // Only queues the message; the view changes after the next frame().
  void send_progress(UpdateProgress message) {
    jobs.update_channel->send(job_event::Progress{std::move(message)});
  }
  // Sends the end of the run and takes it in the same call, so the view is up to date on return.
  void finish(Result<UpdateOutcome, UpdateError> result) {
    jobs.update_channel->send(job_event::Finished{std::move(result)});
    frame();
  }
  void finish_ready(std::optional<std::uint64_t> package = 42) {
    UpdateOutcome outcome;
    outcome.package = package;
    outcome.game = "Vormi.exe";
    finish(outcome);
  }
  // Sets the clock to an absolute time counted from its epoch, not a step forward: at(1.0) after
  // at(0.5) means 1.0.
  void at(double seconds) {
    now = std::chrono::steady_clock::time_point{} +
          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
              std::chrono::duration<double>(seconds));
  }
  AppView view() const { return app->view(); }

  static ScreenActions play(const std::string& program = "Vormi.exe") {
    ScreenActions actions;
    actions.play = program;
    return actions;
  }

  // Members are destroyed in reverse order, so the app, declared last, goes first, while the jobs,
  // shell and folder its callbacks use still exist.
  TempFolder folder;
  AppStart start;
  FakeJobs jobs;
  RecordingShell shell;
  Environment environment;
  std::chrono::steady_clock::time_point now{};
  std::vector<PictureMessage> arrived;  // the pictures the last frame reported
  std::vector<std::filesystem::path> opened_folders;
  std::vector<std::string> opened_urls;
  std::vector<GameStartCall> game_starts;
  std::optional<UpdateError> start_error;
  std::optional<LauncherApp> app;
};

// --- Creation and the update run -------------------------------------------------------------

TEST_F(LauncherAppTest, OpeningStartsTheFeedJobThenTheUpdateRunAndWaitsForBoth) {
  // Switched on here so that the check below can tell a forwarded option from one left at false.
  start.allow_dev_unity = true;
  open();

  EXPECT_EQ(jobs.started, (std::vector<std::string>{"feed", "update"}));
  ASSERT_EQ(jobs.updates.size(), 1u);
  EXPECT_EQ(jobs.updates[0].targets, client_targets(start.config, ClientKind::main));
  EXPECT_EQ(jobs.updates[0].program_path, start.program_path);
  EXPECT_FALSE(jobs.updates[0].options.launcher_only);
  EXPECT_TRUE(jobs.updates[0].options.allow_dev_unity);
  EXPECT_FALSE(jobs.updates[0].options.verify);

  const AppView v = view();
  EXPECT_EQ(v.update_state, UpdateStateKind::busy);
  EXPECT_EQ(v.news, NewsKind::loading);
  EXPECT_EQ(v.window_error, nullptr);
  EXPECT_EQ(v.launcher_version, "0.1.0");
  EXPECT_EQ(v.game_folder, folder.path().string());
  EXPECT_TRUE(v.has_unity_client);
  // The awaited feed reply asks for this redraw. The update run alone does not, as the test
  // without a feed address shows.
  EXPECT_EQ(app->repaint_within(), 200ms);
}

// The window starts the jobs after its first frame: until then that frame shows what it would
// have shown with them started, and a second call starts nothing more.
TEST_F(LauncherAppTest, JobsLeftForLaterStartOnceWhenAskedAndTheFirstViewIsTheSame) {
  // The case with a feed must come first, since the address is removed from start and not put
  // back.
  for (const bool with_feed : {true, false}) {
    SCOPED_TRACE(with_feed ? "with a feed" : "without a feed");
    if (!with_feed) start.config.feed.reset();
    jobs = FakeJobs{};
    open();
    const AppView started = view();
    // Clears what the first app started, so the list checked below belongs to the second app
    // alone.
    jobs = FakeJobs{};
    app.emplace(LauncherApp::create(start, services(), LauncherApp::Jobs::start_later));
    const AppView waiting = view();
    EXPECT_TRUE(jobs.started.empty());
    EXPECT_EQ(waiting.update_state, started.update_state);
    EXPECT_EQ(waiting.status, started.status);
    EXPECT_EQ(waiting.news, started.news);

    app->start_jobs();
    // The repeated call must leave the list at one entry for each job.
    app->start_jobs();
    EXPECT_EQ(jobs.started, with_feed ? (std::vector<std::string>{"feed", "update"})
                                      : std::vector<std::string>{"update"});
  }
}

TEST_F(LauncherAppTest, TodayIsTheCalendarDayOfTheWallClock) {
  open();
  EXPECT_EQ(view().today, days_from_civil(2026, 12, 13));
}

TEST_F(LauncherAppTest, TheSavedLanguageWinsOverTheStartUpOne) {
  UserSettings saved;
  saved.lang = Lang::en;
  // The start-up language is Portuguese, so English in the view can only come from this file. It
  // has to be there before open().
  ASSERT_TRUE(save_settings(saved, folder.path()));
  open();
  EXPECT_EQ(view().lang, Lang::en);
  ASSERT_EQ(jobs.feeds.size(), 1u);
  EXPECT_EQ(jobs.feeds[0].lang, Lang::en);
}

TEST_F(LauncherAppTest, TheRunEndsReadyWithItsOutcomeOrFailedWithItsError) {
  // With the program on disk a failed run still leaves something to play; the next test covers the
  // folder without it.
  folder.write("Vormi.exe", "installed");
  open();
  finish(fail(UpdateError::network("curl 6: no host")));
  EXPECT_EQ(view().update_state, UpdateStateKind::failed);
  ASSERT_NE(view().error, nullptr);
  EXPECT_EQ(*view().error, UpdateError::network("curl 6: no host"));

  // The shared play decision says whether "Play anyway" may be offered.
  EXPECT_TRUE(view().may_play_after_failure);

  ScreenActions retry;
  retry.retry = true;
  frame(retry);
  EXPECT_EQ(view().update_state, UpdateStateKind::busy);
  EXPECT_EQ(jobs.updates.size(), 2u);
  // Answers the second run, as the retry has replaced the channel in FakeJobs.
  finish_ready(42);
  EXPECT_EQ(view().update_state, UpdateStateKind::ready);
  ASSERT_NE(view().outcome, nullptr);
  EXPECT_EQ(view().outcome->package, 42u);
}

TEST_F(LauncherAppTest, PlayAnywayIsOfferedOnlyWhereThePlayDecisionAllowsItsProgram) {
  // A first install that fails has no game to offer, and the news band must not say otherwise.
  open();
  EXPECT_FALSE(view().game_present);
  finish(fail(UpdateError::network("down")));
  EXPECT_FALSE(view().may_play_after_failure);
  EXPECT_FALSE(view().game_present);
  // Appears while the app is open, so the program must be noticed without creating the app again.
  folder.write("Vormi.exe", "installed");
  ScreenActions again;
  again.retry = true;
  frame(again);
  // The decision follows the kind of failure and its cause. A failed rollback or a busy folder
  // rules out playing, while a network failure leaves the installed program playable.
  const struct {
    UpdateError error;
    bool may_play;
  } cases[] = {
      {UpdateError::rollback_failed("swap"), false},
      {UpdateError::disk("held").because(UpdateError::Cause::folder_busy), false},
      {UpdateError::network("down"), true},
  };
  ScreenActions retry;
  retry.retry = true;
  for (const auto& c : cases) {
    finish(fail(c.error));
    EXPECT_EQ(view().may_play_after_failure, c.may_play) << c.error;
    EXPECT_EQ(view().program, "Vormi.exe");
    // Each case needs a run to finish. This retry starts the run for the next case, and after the
    // last case the run that the renamed outcome ends.
    frame(retry);
  }
  UpdateOutcome brought;
  brought.game = "Renamed.exe";
  finish(brought);
  // A successful outcome names the program itself and overrides the configured Vormi.exe.
  EXPECT_EQ(view().program, "Renamed.exe");
}

TEST_F(LauncherAppTest, ProgressIsStoredAndEveryNewRunStartsFromNothing) {
  open();
  send_progress(progress::Status{RunStatus::Downloading});
  send_progress(progress::BytesDone{30, 100});
  send_progress(progress::FilesDone{1, 4});
  send_progress(progress::FileStarted{"data.pack"});
  // One frame takes all four messages waiting in the channel.
  frame();
  AppView v = view();
  EXPECT_EQ(v.status, RunStatus::Downloading);
  EXPECT_EQ(v.bytes_done, 30u);
  EXPECT_EQ(v.bytes_total, 100u);
  EXPECT_EQ(v.files_done, 1u);
  EXPECT_EQ(v.files_total, 4u);
  EXPECT_EQ(v.speed_samples.size(), 1u);

  ScreenActions retry;
  retry.retry = true;
  frame(retry);
  v = view();
  EXPECT_EQ(v.status, RunStatus::CheckingUpdates);
  // The counts are unsigned, so a sum of zero stands for four zeros.
  EXPECT_EQ(v.bytes_done + v.bytes_total + v.files_done + v.files_total, 0u);
  EXPECT_TRUE(v.speed_samples.empty());
}

TEST_F(LauncherAppTest, SpeedSamplesCoverTheLastThreeSecondsAndRestartWhenTheCountGoesBack) {
  open();
  const auto bytes_at = [this](double seconds, std::uint64_t done) {
    at(seconds);
    send_progress(progress::BytesDone{done, 1000});
    frame();
  };
  // The sample at 0.5 is within three seconds until the clock reaches 4.0, where the limit is 1.0
  // and only this one drops out.
  bytes_at(0.5, 100);
  bytes_at(1.0, 150);
  bytes_at(2.0, 300);
  bytes_at(4.0, 500);  // 0.5 is 3.5 s old now; 1.0 is exactly 3 s old and stays
  auto samples = view().speed_samples;
  EXPECT_EQ(std::vector<SpeedSample>(samples.begin(), samples.end()),
            (std::vector<SpeedSample>{{1.0, 150}, {2.0, 300}, {4.0, 500}}));

  // At 4.5 the limit is 1.5, so age alone would keep the samples at 2.0 and 4.0. They go because
  // 120 is below the last count of 500; a speed across that step would be meaningless.
  bytes_at(4.5, 120);  // a download started over
  samples = view().speed_samples;
  EXPECT_EQ(std::vector<SpeedSample>(samples.begin(), samples.end()),
            (std::vector<SpeedSample>{{4.5, 120}}));
}

// --- Restart decisions -----------------------------------------------------------------------

TEST_F(LauncherAppTest, AVerifyRequestWhileBusyIsIgnoredAndAfterwardsStartsAFullCheck) {
  open();
  ScreenActions verify;
  verify.verify = true;
  // The request is dropped, not kept for later: the run that follows it below comes from a second
  // request.
  frame(verify);
  EXPECT_EQ(jobs.updates.size(), 1u) << "ignored while Busy";

  finish_ready();
  frame(verify);
  ASSERT_EQ(jobs.updates.size(), 2u);
  EXPECT_TRUE(jobs.updates[1].options.verify);
  EXPECT_EQ(view().update_state, UpdateStateKind::busy);

  finish_ready();
  ScreenActions retry;
  // A plain retry after the full check shows that the verify option does not stick to later runs.
  retry.retry = true;
  frame(retry);
  ASSERT_EQ(jobs.updates.size(), 3u);
  EXPECT_FALSE(jobs.updates[2].options.verify) << "one request, one full check";
}

TEST_F(LauncherAppTest, ChoosingTheUnityClientSavesItAndRestartsForThatClient) {
  open();
  finish_ready();
  ScreenActions choose;
  choose.choose_client = ClientKind::unity;
  frame(choose);

  // Checks the raw text as well as the loaded value, which pins the key and the spelling in the
  // settings file. Saving and loading with the same wrong name would pass the second check alone.
  EXPECT_NE(folder.read(".quarnel_launcher/settings.json").find("\"client\":\"unity\""),
            std::string::npos)
      << folder.read(".quarnel_launcher/settings.json");
  EXPECT_EQ(load_settings(folder.path()).client, ClientKind::unity);
  ASSERT_EQ(jobs.updates.size(), 2u);
  // The restarted run must carry the new client's targets, not those the first run was given.
  EXPECT_EQ(jobs.updates[1].targets.kind, ClientKind::unity);
  EXPECT_EQ(view().client, ClientKind::unity);
  EXPECT_EQ(view().update_state, UpdateStateKind::busy);
}

TEST_F(LauncherAppTest, ARestartClearsTheStartErrorButTheFirstRunDoesNot) {
  open();
  finish(fail(UpdateError::network("down")));
  // Makes the fake start fail, which leaves a window error for the retry to clear.
  start_error = UpdateError::game_missing("Vormi.exe");
  frame(play());
  ASSERT_NE(view().window_error, nullptr);

  ScreenActions retry;
  retry.retry = true;
  frame(retry);
  EXPECT_EQ(view().window_error, nullptr);
}

// --- Warm step and the start from the window -------------------------------------------------

TEST_F(LauncherAppTest, EachSuccessfulRunCancelsTheLastWarmJobAndStartsAnother) {
  open();
  finish_ready();
  ASSERT_EQ(jobs.warms.size(), 1u);
  EXPECT_EQ(jobs.warms[0].client, main_client(start.config));
  // The job is left running after its own run succeeds; only a later run or a start of the game
  // cancels it here.
  EXPECT_FALSE(jobs.warms[0].cancel->load());

  ScreenActions choose;
  choose.choose_client = ClientKind::unity;
  frame(choose);
  finish_ready();
  ASSERT_EQ(jobs.warms.size(), 2u);
  // The test still holds the first job's flag, so it can see that the old job was cancelled and
  // the new one was not.
  EXPECT_TRUE(jobs.warms[0].cancel->load());
  EXPECT_FALSE(jobs.warms[1].cancel->load());
  // The Unity client has a folder of its own below the game folder.
  EXPECT_EQ(jobs.warms[1].client.folder, folder.path() / "unity");
}

// A closing window must not leave the run's transfers behind: the run is asked to stop and
// waited for. A run that ignored the request would hold close() for the whole minute.
TEST_F(LauncherAppTest, ClosingStopsTheRunningUpdateAndWaitsForItToEnd) {
  std::atomic<bool> stopped{false};
  std::atomic<bool> ended{false};
  // Must be set before open(), which starts the job. The work refers to the two locals above, so
  // it has to end before the test returns; close() sees to that by waiting.
  jobs.update_work = [&](std::stop_token stop) {
    stopped = wait_unless_stopped(stop, std::chrono::minutes(1));
    ended = true;
  };
  open();
  frame();
  EXPECT_FALSE(ended) << "the run goes on while the window is open";
  app->close();
  // Read straight after close() without any wait of the test's own, so it holds only if close()
  // waited for the thread.
  EXPECT_TRUE(ended);
  EXPECT_TRUE(stopped);
}

TEST_F(LauncherAppTest, NoWarmOnlyForExactlyOne) {
  // The value is compared whole: "yes" and a "1" followed by a space leave the warm step on.
  for (const auto& [value, warms] :
       {std::pair<std::string, std::size_t>{"1", 0}, {"yes", 1}, {"1 ", 1}}) {
    // Clears the warm jobs of the case before, so each count starts from zero.
    jobs = {};
    environment = Environment({{"QUARNEL_NO_WARM", value}});
    open();
    finish_ready();
    EXPECT_EQ(jobs.warms.size(), warms) << "QUARNEL_NO_WARM=" << value;
  }
}

TEST_F(LauncherAppTest, PlayStopsTheWarmJobThenStartsWithTheTicketOfTheHeldOutcome) {
  open();
  finish_ready(42);
  frame(play());

  ASSERT_EQ(game_starts.size(), 1u);
  // The flag was read inside the start call, so true means that the cancel came first.
  EXPECT_TRUE(game_starts[0].warm_cancelled);
  const GameStart& game = game_starts[0].start;
  EXPECT_EQ(game.client, main_client(start.config));
  EXPECT_EQ(game.program, "Vormi.exe");
  ASSERT_TRUE(game.ticket);
  // Opens the ticket with the real system time, not the fixture's fixed wall clock. The package
  // number must come back as the 42 that finish_ready put in the outcome.
  const auto package = check_ticket(*game.ticket, system_unix_seconds(), builtin_ticket_key());
  ASSERT_TRUE(package);
  EXPECT_EQ(*package, 42u);
}

TEST_F(LauncherAppTest, AUnityClientWithoutAnAddressPlaysTheMainConfigurationWithoutATicket) {
  // Chooses the Unity client while its manifest address is absent, so there is nothing that client
  // could be updated from.
  start.config.unity_manifest.reset();
  start.client = ClientKind::unity;
  open();
  // The failed run leaves no outcome to make a ticket from, and the start falls back to the main
  // client.
  finish(fail(UpdateError::config("no Unity client address (unity_manifest)")));
  frame(play());
  ASSERT_EQ(game_starts.size(), 1u);
  EXPECT_EQ(game_starts[0].start.client, main_client(start.config));
  EXPECT_FALSE(game_starts[0].start.ticket);
}

TEST_F(LauncherAppTest, AStartClosesWithCloseOnPlayAndMinimisesWithout) {
  open();
  finish_ready();
  frame(play());
  // Closing is on unless the settings say otherwise. The fake shell only counts the call, so the
  // app lives on for the second start.
  EXPECT_EQ(shell.closed, 1);
  EXPECT_EQ(shell.minimised, 0);

  // The toggle comes before play in the same frame.
  ScreenActions toggle_and_play = play();
  // Turns closing off in the same frame as the start. If play were handled first, closed would
  // rise to 2 and minimised would stay at 0.
  toggle_and_play.toggle_close_on_play = true;
  frame(toggle_and_play);
  EXPECT_EQ(shell.closed, 1);
  EXPECT_EQ(shell.minimised, 1);
  EXPECT_FALSE(load_settings(folder.path()).close_on_play) << "saved";
}

TEST_F(LauncherAppTest, AFailedStartBecomesTheWindowErrorAndTheWindowStays) {
  open();
  finish_ready();
  start_error = UpdateError::game_missing("Vormi.exe");
  frame(play());
  ASSERT_NE(view().window_error, nullptr);
  EXPECT_EQ(*view().window_error, UpdateError::game_missing("Vormi.exe"));
  // The sum is zero only when neither call was made, so the window stays to show the error.
  EXPECT_EQ(shell.closed + shell.minimised, 0);
  EXPECT_EQ(view().update_state, UpdateStateKind::ready);
}

// --- Language and news -----------------------------------------------------------------------

Feed feed_titled(const std::string& title, std::vector<std::string> images = {}) {
  // The first item has the given title and no picture; each address then adds an item of its own.
  // feed_titled("News", {a, b, a}) makes four items, and news[0] is still "News".
  Feed feed;
  feed.news.push_back(
      {"2024-05-01", title, "Body", "b1", std::nullopt, std::nullopt, FeedTag::event});
  for (auto& image : images) {
    NewsItem item;
    item.title = title + " picture";
    item.image = std::move(image);
    feed.news.push_back(std::move(item));
  }
  return feed;
}

TEST_F(LauncherAppTest, ALanguageSwitchSavesRefetchesAndNeverShowsTheOldJobsReply) {
  open();
  // The second value says whether the feed is the saved copy; false stands for one freshly
  // fetched.
  jobs.feeds[0].channel->send({feed_titled("Olá"), false});
  frame();
  ASSERT_EQ(view().news, NewsKind::feed);
  // The update run is still going here, yet no redraw is asked for, since only the feed was being
  // waited for.
  EXPECT_EQ(app->repaint_within(), std::nullopt);

  ScreenActions english;
  english.choose_lang = Lang::en;
  frame(english);
  EXPECT_EQ(view().lang, Lang::en);
  EXPECT_EQ(load_settings(folder.path()).lang, Lang::en);
  ASSERT_EQ(jobs.feeds.size(), 2u);
  EXPECT_EQ(jobs.feeds[1].lang, Lang::en);
  // A channel for each job is what keeps late replies out: an answer to a replaced job lands where
  // the app no longer reads.
  EXPECT_NE(jobs.feeds[1].channel, jobs.feeds[0].channel);
  EXPECT_EQ(app->repaint_within(), 200ms);
  EXPECT_EQ(view().feed->feed->news[0].title, "Olá") << "the old news stay until the reply";

  // Switch twice: the reply of the job started in between is never read.
  ScreenActions portuguese;
  portuguese.choose_lang = Lang::pt;
  frame(portuguese);
  frame(english);
  // The jobs are now Portuguese, English, Portuguese and English, and only the last one's channel
  // is still read.
  ASSERT_EQ(jobs.feeds.size(), 4u);
  jobs.feeds[1].channel->send({feed_titled("Hello (late)"), false});
  jobs.feeds[2].channel->send({feed_titled("Olá (late)"), false});
  frame();
  // This title came with the first reply. Both late titles differ from it, so reading either would
  // show.
  EXPECT_EQ(view().feed->feed->news[0].title, "Olá");
  jobs.feeds[3].channel->send({feed_titled("Hello"), false});
  frame();
  EXPECT_EQ(view().feed->feed->news[0].title, "Hello");
  EXPECT_EQ(app->repaint_within(), std::nullopt);
}

TEST_F(LauncherAppTest, WithoutAFeedAddressThereIsNoFeedJobAndNoRepaintForNews) {
  start.config.feed.reset();
  open();
  EXPECT_EQ(jobs.started, std::vector<std::string>{"update"});
  EXPECT_EQ(view().news, NewsKind::none);
  // With no reply to wait for, the window has no reason to wake on its own, even though an update
  // run is going.
  EXPECT_EQ(app->repaint_within(), std::nullopt);

  ScreenActions english;
  english.choose_lang = Lang::en;
  frame(english);
  // A language switch must not start a feed job either when there is no address.
  EXPECT_TRUE(jobs.feeds.empty());
  EXPECT_EQ(app->repaint_within(), std::nullopt);
}

TEST_F(LauncherAppTest, AFeedBuildsTheEntriesAndAReplyWithoutOneKeepsThem) {
  start.config.feed = kFeedUrl;
  open();
  Feed feed = feed_titled("First");
  ChangelogEntry change;
  change.title = "Patch";
  change.lines = {"Fixed a crash"};
  feed.changelog.push_back(change);
  jobs.feeds[0].channel->send({feed, true});
  frame();

  AppView v = view();
  EXPECT_EQ(v.news, NewsKind::feed);
  EXPECT_TRUE(v.feed->cached);
  // One news item and one changelog entry, joined in a single list with the news first.
  ASSERT_EQ(v.news_entries.size(), 2u);
  EXPECT_EQ(v.news_entries[0].title, "First");
  EXPECT_EQ(v.news_entries[0].lines, std::vector<std::string>{"Body"});
  EXPECT_EQ(v.news_entries[1].title, "Patch");
  const auto version = v.news_entries_version;

  ScreenActions english;
  english.choose_lang = Lang::en;
  frame(english);
  // A reply without a feed: neither the fetch nor a saved copy gave one.
  jobs.feeds[1].channel->send({std::nullopt, false});
  frame();
  v = view();
  EXPECT_EQ(v.news, NewsKind::none);
  EXPECT_EQ(v.news_entries.size(), 2u);
  // An unchanged version tells its users that the entries were not rebuilt.
  EXPECT_EQ(v.news_entries_version, version);
}

TEST_F(LauncherAppTest, TheSavedFeedShowsAtOnceUntilTheFetchAnswers) {
  const std::string picture = "https://cdn.example.org/saved.png";
  ASSERT_TRUE(
      store_feed_cache(folder.path(), R"({"format":1,"en":{"news":[{"title":"Saved in English"}]},)"
                                      R"("pt-BR":{"news":[{"title":"Salva","image":")" +
                                          picture + R"("},{"title":"Outra"}]}})"));
  open();
  AppView v = view();
  ASSERT_EQ(v.news, NewsKind::feed);
  ASSERT_EQ(v.news_entries.size(), 2u);
  // The Portuguese part has two items and the English one has one, so the count above also shows
  // which part was read.
  EXPECT_EQ(v.news_entries[0].title, "Salva");  // read in the window's language
  EXPECT_TRUE(v.refreshing_saved_feed);
  const auto saved_version = v.news_entries_version;
  EXPECT_GT(saved_version, 0u);
  // The fetch still runs, and the pictures wait for its answer.
  EXPECT_EQ(jobs.started, (std::vector<std::string>{"feed", "update"}));
  EXPECT_TRUE(jobs.picture_lists.empty());
  EXPECT_EQ(app->repaint_within(), 200ms);

  // The reply names the same picture as the saved feed, so the single list below shows that the
  // saved one was not requested separately.
  jobs.feeds[0].channel->send({feed_titled("Nova", {picture}), false});
  frame();
  v = view();
  EXPECT_FALSE(v.refreshing_saved_feed);
  EXPECT_FALSE(v.feed->cached);
  EXPECT_EQ(v.news_entries[0].title, "Nova");
  // The entries were rebuilt from the new feed, so the version has to move on.
  EXPECT_GT(v.news_entries_version, saved_version);
  EXPECT_EQ(jobs.picture_lists, std::vector<std::vector<std::string>>{{picture}});
}

TEST_F(LauncherAppTest, AFailedFetchLeavesTheSavedFeedShownAsTheSavedCopy) {
  ASSERT_TRUE(store_feed_cache(folder.path(), R"({"format":1,"pt-BR":{"news":[{"title":"S"}]}})"));
  open();
  // The reply carries the saved copy, marked true. The refresh is over all the same, which sets
  // this state apart from the one before the answer.
  jobs.feeds[0].channel->send({feed_titled("S"), true});
  frame();
  EXPECT_FALSE(view().refreshing_saved_feed);
  EXPECT_TRUE(view().feed->cached);
}

TEST_F(LauncherAppTest, WithoutAUsableSavedFeedTheNewsAreLoading) {
  // The empty text writes no file and so covers a missing cache. It must come first, because the
  // files written by the later cases stay in the folder.
  for (const char* saved : {"", "not json", R"({"format":2})"}) {
    if (*saved != '\0') {
      ASSERT_TRUE(store_feed_cache(folder.path(), saved));
    }
    open();
    EXPECT_EQ(view().news, NewsKind::loading) << saved;
    EXPECT_FALSE(view().refreshing_saved_feed) << saved;
  }
  // Nor is a saved feed shown for a configuration without a feed address.
  ASSERT_TRUE(store_feed_cache(folder.path(), R"({"format":1,"pt-BR":{"news":[{"title":"S"}]}})"));
  // The saved feed is readable this time, so only the missing address can keep it from being
  // shown.
  start.config.feed.reset();
  open();
  EXPECT_EQ(view().news, NewsKind::none);
  EXPECT_TRUE(view().news_entries.empty());
}

TEST_F(LauncherAppTest, PicturesAreFetchedOnceEachAndReportedOnceAsTheyArrive) {
  open();
  const std::string a = "https://cdn.example.org/a.png", b = "https://cdn.example.org/b.png";
  jobs.feeds[0].channel->send({feed_titled("News", {a, b, a}), false});
  frame();
  ASSERT_EQ(jobs.picture_lists.size(), 1u);
  // The repeated address is asked for once, in the order of first appearance.
  EXPECT_EQ(jobs.picture_lists[0], (std::vector<std::string>{a, b}));
  EXPECT_TRUE(arrived.empty());
  // Pictures still on their way keep the window redrawing, so they show without input.
  EXPECT_EQ(app->repaint_within(), std::chrono::milliseconds(200));

  const RgbaImage image{1, 1, {1, 2, 3, 4}};
  jobs.picture_channel->send({a, image});
  // A picture that could not be had still answers its request. It is reported without an image,
  // and the window stops waiting for it.
  jobs.picture_channel->send({b, std::nullopt});
  frame();
  ASSERT_EQ(arrived.size(), 2u);
  EXPECT_EQ(arrived[0].address, a);
  EXPECT_EQ(arrived[0].image, image);
  EXPECT_EQ(arrived[1].address, b);
  EXPECT_FALSE(arrived[1].image);
  EXPECT_EQ(app->repaint_within(), std::nullopt);
  frame();
  // Each picture is reported in one frame only, so whoever draws it must keep it from then on.
  EXPECT_TRUE(arrived.empty());

  // A later feed asks only for what has not arrived.
  const std::string c = "https://cdn.example.org/c.png";
  ScreenActions english;
  english.choose_lang = Lang::en;
  frame(english);
  jobs.feeds[1].channel->send({feed_titled("News", {b, c, a}), false});
  frame();
  ASSERT_EQ(jobs.picture_lists.size(), 2u);
  // Neither a nor b is requested again, although b came back without an image.
  EXPECT_EQ(jobs.picture_lists[1], std::vector<std::string>{c});
}

// --- The other requests ----------------------------------------------------------------------

TEST_F(LauncherAppTest, OnlySafeWebAddressesAreOpened) {
  open();
  // Each address breaks one rule: plain http, a script, a user name before the host, a space, a
  // local file, and a scheme in capitals, which shows that https is matched by exact case.
  for (const std::string address :
       {"http://example.org/news", "javascript:alert(1)", "https://user@example.org/",
        "https://example.org/a b", "file:///etc/passwd", "HTTPS://example.org/"}) {
    ScreenActions open_url;
    open_url.open_url = address;
    frame(open_url);
  }
  EXPECT_TRUE(opened_urls.empty());

  ScreenActions open_url;
  open_url.open_url = "https://example.org/news?id=3";
  frame(open_url);
  // The whole list is compared, so the refused addresses must not turn up later either.
  EXPECT_EQ(opened_urls, std::vector<std::string>{"https://example.org/news?id=3"});
}

TEST_F(LauncherAppTest, ClearingTheCacheWaitsUntilNoRunIsGoing) {
  const DataFolder data(folder.path());
  const auto stage = data.stage();
  // Gives the stage content, so clearing has to remove a folder that is not empty.
  folder.write(".quarnel_launcher/stage/abc.part", "partial");
  folder.write(".quarnel_launcher/settings.json", "{}");
  open();
  ScreenActions clear;
  clear.clear_cache = true;
  frame(clear);
  EXPECT_TRUE(std::filesystem::exists(stage)) << "a run may be using it";

  // Ends this app's own run, which leaves only the other launcher's lock in the way.
  finish(fail(UpdateError::network("down")));
  {
    // Another launcher's run holds the folder.
    const auto other_run = lock_for_update(data, std::chrono::milliseconds(0));
    ASSERT_TRUE(other_run);
    frame(clear);
    EXPECT_TRUE(std::filesystem::exists(stage)) << "another launcher's run may be using it";
  }
  // The lock was released at the end of the block, so the same request now gets through. The
  // refused requests were not queued, and the settings beside the stage must survive.
  frame(clear);
  EXPECT_FALSE(std::filesystem::exists(stage));
  EXPECT_TRUE(std::filesystem::exists(data.settings()));
}

TEST_F(LauncherAppTest, OpenFolderShowsTheGameFolder) {
  open();
  ScreenActions open_folder;
  open_folder.open_folder = true;
  frame(open_folder);
  // The exact list shows both that the configured folder was passed on and that one request opens
  // it once.
  EXPECT_EQ(opened_folders, std::vector<std::filesystem::path>{folder.path()});
}

}  // namespace
}  // namespace quarnel

#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_view.h"
#include "app/job_event.h"
#include "app/picture_job.h"
#include "app/update_job.h"
#include "app/window_shell.h"
#include "common/channel.h"
#include "common/environment.h"
#include "common/job.h"
#include "common/kinds.h"
#include "common/result.h"
#include "common/update_error.h"
#include "config/launcher_config.h"
#include "feed/feed.h"
#include "game/play_decision.h"

namespace quarnel {

// How the controller starts its background jobs. Each job reports only through the channel it is
// given; the warm job reports nothing and watches its cancel flag. The controller owns the update
// job, to stop it and wait for it when the window closes; the others run on unowned.
struct JobStarters {
  std::function<Job(UpdateJob, std::shared_ptr<Channel<JobEvent>>)> update;
  std::function<void(LauncherConfig, Lang, std::shared_ptr<Channel<FeedOutcome>>)> feed;
  std::function<void(std::vector<std::string>, std::shared_ptr<Channel<PictureMessage>>)> pictures;
  std::function<void(ClientTarget, std::shared_ptr<std::atomic<bool>>)> warm;
};

using MonotonicClock = std::function<std::chrono::steady_clock::time_point()>;
// The calendar clock, for the news dates ("today", "3 days ago").
using WallClock = std::function<std::chrono::system_clock::time_point()>;

// Everything the controller asks of the system, so that tests can stand in for all of it.
struct AppServices {
  JobStarters jobs;
  MonotonicClock now;
  WallClock wall_now;            // none: dates are shown as they are written
  Environment environment;       // of the launcher's own process
  WindowShell* shell = nullptr;  // the main window; must outlive the controller
  std::function<bool(const std::filesystem::path&)> open_folder;
  std::function<bool(std::string_view)> open_url;
  std::function<Result<void, UpdateError>(const GameStart&, const Environment&)> start_game;
};

// The real services: jobs on threads of their own with curl transfers, the steady clock, the
// system's file manager and web browser, and the game started as a detached process.
AppServices system_app_services(Environment environment, WindowShell& shell);

}  // namespace quarnel

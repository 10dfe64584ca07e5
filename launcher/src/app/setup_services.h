#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/window_shell.h"
#include "common/channel.h"
#include "common/environment.h"
#include "common/result.h"
#include "config/launcher_config.h"
#include "setup/first_run_install.h"
#include "setup/folder_check.h"

namespace quarnel {

// How the setup controller starts its two jobs; each sends exactly one result on its channel.
struct SetupJobStarters {
  std::function<void(LauncherConfig, std::shared_ptr<Channel<SizeResult>>)> size_check;
  std::function<void(FirstRunRequest, std::shared_ptr<Channel<FirstRunResult>>)> install;
};

// Tells, without waiting, whether a started program has ended: its exit code, or nothing while
// it runs.
using EndProbe = std::function<std::optional<int>()>;

// Starts a program that outlives this one, with its arguments and working folder.
using ProgramStarter = std::function<Result<EndProbe, std::error_code>(
    const std::filesystem::path& program, const std::vector<std::string>& arguments,
    const std::filesystem::path& working_folder)>;

// Lets the user pick a folder, starting in the given one; nothing when cancelled.
using FolderPicker = std::function<std::optional<std::filesystem::path>(
    const std::filesystem::path& start, std::string_view title)>;

// Everything the setup controller asks of the system, so that tests can stand in for all of it.
struct SetupServices {
  SetupJobStarters jobs;
  Environment environment;  // of the launcher's own process
  FolderPicker pick_folder;
  FreeSpaceFn free_space;
  ProgramStarter start_program;
  std::function<std::chrono::steady_clock::time_point()> now;  // the steady clock
  WindowShell* shell = nullptr;  // the setup window; must outlive the controller
};

// The real services: jobs on threads of their own with curl transfers, the system's folder
// picker and free-space query, and the installed launcher started detached.
SetupServices system_setup_services(Environment environment, WindowShell& shell);

}  // namespace quarnel

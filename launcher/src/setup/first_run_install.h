#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/channel.h"
#include "common/environment.h"
#include "common/result.h"
#include "common/update_error.h"

namespace quarnel {

struct FirstRunRequest {
  std::filesystem::path program;  // the running launcher
  std::string folder;             // the folder text, trimmed
  bool desktop_shortcut = true;
  bool start_menu_shortcut = true;
};

struct FirstRunInstalled {
  std::filesystem::path program;  // the installed launcher
  std::vector<std::filesystem::path> shortcuts;
};

using FirstRunResult = Result<FirstRunInstalled, UpdateError>;

// Turns the folder into a launcher installation: checks it, copies the running program in as
// QuarnelLauncher.exe, writes the built-in launcher.json, makes the chosen shortcuts and
// registers the uninstall entry. Steps already done stay done when a later one fails; the
// shortcuts and the entry are optional and never fail the job.
FirstRunResult run_first_install(const FirstRunRequest& request, const Environment& environment);

// Runs run_first_install on a thread of its own, which sends exactly one result.
void start_first_install(FirstRunRequest request, Environment environment,
                         std::shared_ptr<Channel<FirstRunResult>> reply);

}  // namespace quarnel

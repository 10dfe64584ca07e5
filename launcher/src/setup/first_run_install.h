#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/channel.h"
#include "common/environment.h"
#include "common/job.h"
#include "common/result.h"
#include "common/update_error.h"
#include "config/launcher_config.h"

namespace quarnel {

struct FirstRunRequest {
  std::filesystem::path program;  // the running launcher
  std::string folder;             // the folder text, trimmed
  bool desktop_shortcut = true;
  bool start_menu_shortcut = true;
  std::string config_text = default_config_text();  // written as launcher.json
  // The key the release was found signed with, when the size check had to follow handovers
  // from the built-in key to it; the installation then starts from that key.
  std::optional<std::array<std::uint8_t, 32>> signer;
};

struct FirstRunInstalled {
  std::filesystem::path program;  // the installed launcher
  std::vector<std::filesystem::path> shortcuts;
};

using FirstRunResult = Result<FirstRunInstalled, UpdateError>;

// Turns the folder into a launcher installation: checks it, copies the running program in as
// QuarnelLauncher.exe, writes launcher.json (the build's own, default_config_text), makes the
// chosen shortcuts and registers the uninstall entry. A signer other than the configuration's key
// is recorded as the key the installation trusts. Steps already done stay done when a later one
// fails; the shortcuts, the entry and the recorded key are optional and never fail the job.
FirstRunResult run_first_install(const FirstRunRequest& request, const Environment& environment);

// Runs run_first_install as a job of its own, which sends exactly one result. Without a thread
// the result is at once a Disk error that names the reason, and the Job has no thread.
Job start_first_install(FirstRunRequest request, Environment environment,
                        std::shared_ptr<Channel<FirstRunResult>> reply,
                        const JobStarter& start = start_job);

}  // namespace quarnel

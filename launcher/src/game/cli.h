#pragma once

#include <filesystem>
#include <ostream>

#include "common/environment.h"
#include "common/kinds.h"
#include "config/launcher_config.h"
#include "install/update_transaction.h"
#include "net/transport.h"

namespace quarnel {

struct CliRun {
  LauncherConfig config;  // with the extra command-line arguments already appended
  std::filesystem::path launcher_program;
  Lang lang = Lang::pt;
  bool no_start = false;
  ClientKind client = ClientKind::main;
  UpdateOptions options;  // allow_dev_unity and verify from the start-up request
  // `err` is a terminal: show a live progress line there while files download.
  bool progress_line = false;
};

// Updates the chosen client and starts it, reporting each step on `out` and every failure on
// `err` in the run's language. Returns the exit code, 0 or 1.
int run_cli(const CliRun& run, Transport& transport, const Environment& environment,
            std::ostream& out, std::ostream& err);

}  // namespace quarnel

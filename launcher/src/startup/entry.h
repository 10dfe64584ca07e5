#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/environment.h"
#include "common/kinds.h"
#include "config/launcher_config.h"

namespace quarnel {

struct LocalStartRequest {
  std::filesystem::path folder;
  std::optional<std::uint64_t> build;
  Lang lang;
};

struct CliRequest {
  LauncherConfig config;
  std::filesystem::path program;
  Lang lang;
  bool no_start;
  ClientKind client;
  bool verify = false;           // "--verify": hash every installed file again
  bool allow_dev_unity = false;  // "--allow-dev-unity" or QUARNEL_ALLOW_DEV_UNITY=1
  bool first_run = false;        // "--first-run": the setup window waits for the main window
};

// The modes the entry can hand a run to. Each is a separate function so that a build, or a
// test, can supply its own; a mode left empty reports that it is not available.
struct Modes {
  // Puts a staged launcher in place and starts it; the code this process exits with when the new
  // program took the run over, nothing to go on here. With `wait` (command-line mode) that code
  // is the new program's own.
  std::function<std::optional<int>(const std::filesystem::path& program,
                                   const std::vector<std::string>& args, bool wait)>
      apply_staged_launcher;
  std::function<int(const LocalStartRequest&)> local_start;
  // Returns the exit code; assume_yes is "--yes".
  std::function<int(const std::filesystem::path& folder, const std::filesystem::path& program, Lang,
                    bool assume_yes)>
      uninstall;
  std::function<int(const std::filesystem::path& program, Lang)> setup_window;
  std::function<int(const CliRequest&)> command_line;
  std::function<int(const CliRequest&)> main_window;
  std::function<void(const std::string& text, Lang)> error_window;
};

struct EntryContext {
  std::vector<std::string> args;  // including the program name
  Environment environment;
  std::optional<std::filesystem::path> program_path;
  std::filesystem::path current_folder;
  std::ostream& out;
  std::ostream& err;
};

// Runs start-up and the chosen mode; returns the process exit code.
int run_entry(EntryContext& context, const Modes& modes);

// The language from QUARNEL_LANG, LC_ALL and LANG, in that order; Portuguese when none is usable.
Lang language_from_environment(const Environment& environment);

}  // namespace quarnel

/*
 * Wires the launcher together: launcher_modes fills a table with one callback for each way the
 * program can run, and main passes that table to run_entry along with the arguments, environment
 * and output streams. The callbacks do little themselves; they turn a request into the arguments
 * of the function that does the work. They share one Environment, which lives in the context that
 * main builds first.
 */
#include <iostream>

#include "config/data_folder.h"
#include "game/cli.h"
#include "game/local_start.h"
#include "install/write_text_atomic.h"
#include "net/curl_transport.h"
#include "platform/console/console_attach.h"
#include "platform/console/terminal.h"
#include "platform/process/program_arguments.h"
#include "platform/process/program_path.h"
#include "program/built_in_assets.h"
#include "program/main_window.h"
#include "program/setup_window.h"
#include "selfupdate/take_over.h"
#include "startup/entry.h"
#include "window/error_window.h"
#include "window/message_box.h"
#include "windows_integration/uninstall.h"

namespace {

using namespace quarnel;

// Most callbacks keep a reference to `environment`, so it must outlive the returned table. In main
// the context is declared before the modes and is therefore destroyed after them.
Modes launcher_modes(const Environment& environment) {
  Modes modes;
  modes.apply_staged_launcher = [&environment](const std::filesystem::path& program,
                                               const std::vector<std::string>& args, bool wait) {
    return restart_into_staged(program, args, environment, wait);
  };
  modes.local_start = [&environment](const LocalStartRequest& request) {
    return local_start(request.folder, request.build, request.lang, environment, std::cerr);
  };
  modes.command_line = [&environment](const CliRequest& request) {
    // Starts from default options, of which the command line changes two; a run from here thus
    // keeps launcher_only false and a lock wait of 5000 ms.
    CliRun run{request.config,   request.program, request.lang,
               request.no_start, request.client,  UpdateOptions{}};
    run.options.allow_dev_unity = request.allow_dev_unity;
    run.options.verify = request.verify;
    run.progress_line = platform::standard_error_is_terminal();
    CurlTransport transport;
    return run_cli(run, transport, environment, std::cout, std::cerr);
  };
  modes.main_window = [&environment](const CliRequest& request) {
    const AppStart start{request.config, request.program, request.client, request.lang,
                         request.allow_dev_unity};
    // The setup window that started this one stays until the marker says this window is up.
    const auto shown = [&request] {
      // Only a first run has a setup window waiting for the marker.
      if (!request.first_run) return;
      const DataFolder data(request.config.folder);
      // The error_code overload keeps a failure from throwing. A marker that cannot be written is
      // passed over, and the window runs on without it.
      std::error_code error;
      std::filesystem::create_directories(data.path(), error);
      if (!error) static_cast<void>(write_text_atomic(data.window_shown(), ""));
    };
    // `shown` refers to `request`, which ends with this callback, so it must not be called after
    // run_main_window returns.
    return run_main_window(start, environment, built_in_assets(), std::cerr, shown);
  };
  modes.error_window = [](const std::string& text, Lang) {
    if (auto shown = run_error_window(text, built_in_assets()); !shown) {
      // No window could be made: the text still reaches whoever started the launcher.
      std::cerr << shown.error() << '\n' << text << '\n';
    }
  };
  modes.uninstall = [](const std::filesystem::path& folder, const std::filesystem::path& program,
                       Lang lang, bool assume_yes) {
    return uninstall(UninstallRequest{folder, program, lang, assume_yes}, ask_yes_no);
  };
  modes.setup_window = [&environment](const std::filesystem::path& program, Lang lang) {
    return run_setup_window(SetupStart{program, lang}, environment, built_in_assets(), std::cerr);
  };
  return modes;
}

}  // namespace

int main(int argc, char** argv) {
  // Usage, command-line mode, uninstall and start-up errors show in the console they were typed in.
  const platform::ConsoleAttachment console;
  EntryContext context{
      platform::program_arguments(argc, argv),
      Environment(platform::process_environment()),
      platform::program_path(),
      std::filesystem::path("."),
      std::cout,
      std::cerr,
  };
  const Modes modes = launcher_modes(context.environment);
  return run_entry(context, modes);
}

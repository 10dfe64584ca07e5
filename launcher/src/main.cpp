#include <iostream>

#include "common/switches.h"
#include "game/cli.h"
#include "game/local_start.h"
#include "net/curl_transport.h"
#include "platform/program_path.h"
#include "platform/relaunch.h"
#include "selfupdate/staged_launcher.h"
#include "startup/entry.h"
#include "windows_integration/uninstall.h"

namespace {

using namespace quarnel;

// Puts a staged launcher in place and hands the run to it with the same arguments.
bool restart_into_staged(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const Environment& environment) {
  if (!std::holds_alternative<staged::InPlace>(apply_staged(program))) return false;
  Environment restarted = environment;
  restarted.set("QUARNEL_LAUNCHER_RESTARTED", "1");
  const std::vector<std::string> arguments(args.begin() + (args.empty() ? 0 : 1), args.end());
  return !platform::relaunch(program, arguments, restarted.variables());
}

Modes launcher_modes(const Environment& environment) {
  Modes modes;
  modes.apply_staged_launcher = [&environment](const std::filesystem::path& program,
                                               const std::vector<std::string>& args) {
    return restart_into_staged(program, args, environment);
  };
  modes.local_start = [&environment](const LocalStartRequest& request) {
    return local_start(request.folder, request.build, request.lang, environment, std::cerr);
  };
  modes.command_line = [&environment](const CliRequest& request) {
    CliRun run{request.config,   request.program, request.lang,
               request.no_start, request.client,  UpdateOptions{}};
    run.options.allow_dev_unity = process_switches().allow_dev_unity;
    run.options.verify = process_switches().verify_all;
    CurlTransport transport;
    return run_cli(run, transport, environment, std::cout, std::cerr);
  };
  modes.uninstall = [](const std::filesystem::path& folder, const std::filesystem::path& program,
                       Lang lang) { uninstall(folder, program, lang); };
  return modes;
}

}  // namespace

int main(int argc, char** argv) {
  EntryContext context{
      std::vector<std::string>(argv, argv + argc),
      Environment(platform::process_environment()),
      platform::program_path(),
      std::filesystem::path("."),
      std::cout,
      std::cerr,
  };
  const Modes modes = launcher_modes(context.environment);
  return run_entry(context, modes);
}

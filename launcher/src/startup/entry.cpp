/*
 * Turns the command line into one run of the launcher and gives back its exit code. Usage and
 * refused arguments are answered first, before any mode is called. Then a staged launcher may take
 * the run over, the game folder is settled, and the local start, uninstall and setup window get
 * their turn, since none of them needs the configuration loaded here. What remains loads the
 * configuration and goes to the command line or the main window with one shared request.
 */
#include "startup/entry.h"

#include "common/path_text.h"
#include "config/config_file.h"
#include "config/user_settings.h"
#include "startup/start_options.h"
#include "text/error_text.h"
#include "text/start_texts.h"

namespace quarnel {
namespace {

int not_available(std::ostream& err, const char* mode) {
  err << "quarnel-launcher: " << mode << " is not available in this build\n";
  return 1;
}

Result<LauncherConfig, UpdateError> load_config(const std::filesystem::path& folder) {
  const auto text = read_config_file(folder);
  if (!text) return fail(text.error());
  return parse_config(*text, folder);
}

bool has_config_file(const std::filesystem::path& folder) {
  // With the error code overload a folder that cannot be examined counts as having no
  // configuration, and nothing is thrown.
  std::error_code error;
  return std::filesystem::is_regular_file(folder / kConfigFileName, error);
}

// The command line beats the saved choice, and the saved choice is read only when the
// configuration has a Unity manifest. Without one the main client is used.
ClientKind choose_client(const StartOptions& options, const LauncherConfig& config) {
  if (options.client) return *options.client;
  if (config.unity_manifest) return load_settings(config.folder).client;
  return ClientKind::main;
}

// "--lang" when the command line has it, else the environment's.
Lang settled_language(std::optional<Lang> asked, const EntryContext& context) {
  return asked.value_or(language_from_environment(context.environment));
}

int run_modes(EntryContext& context, const Modes& modes, const StartOptions& options, Lang lang) {
  std::ostream& err = context.err;
  const std::filesystem::path program =
      context.program_path.value_or(std::filesystem::path("quarnel-launcher"));

  // This comes before all other modes, so they run only when no new program took over. When the
  // variable is set the step is skipped, which keeps a restarted launcher from applying again.
  if (!context.environment.is_set("QUARNEL_LAUNCHER_RESTARTED") && modes.apply_staged_launcher) {
    if (const auto code = modes.apply_staged_launcher(program, context.args, options.cli)) {
      return *code;
    }
  }

  std::filesystem::path base_folder;
  if (options.dir) {
    base_folder = path_from_text(*options.dir);
  } else {
    base_folder = program.parent_path();
    // A bare program name such as "quarnel-launcher" has no parent folder, so the current folder
    // stands in.
    if (base_folder.empty()) base_folder = context.current_folder;
  }

  // The order of these checks settles conflicting options: the local start wins over uninstall.
  if (options.play_local) {
    if (!modes.local_start) return not_available(err, "the local start");
    return modes.local_start({base_folder, options.build, lang});
  }
  if (options.uninstall) {
    if (!modes.uninstall) return not_available(err, "uninstall");
    return modes.uninstall(base_folder, program, lang, options.assume_yes);
  }
  // Setup is offered only to a plain start. With "--dir" or "--cli" a missing configuration goes
  // on to the load below.
  if (!options.dir && !options.cli && !has_config_file(base_folder)) {
    if (!modes.setup_window) return not_available(err, "the setup window");
    return modes.setup_window(program, lang);
  }

  auto config = load_config(base_folder);
  if (!config) {
    const std::string text = error_text(config.error(), lang);
    if (options.cli || !modes.error_window) {
      err << text << '\n';
    } else {
      modes.error_window(text, lang);
    }
    return 1;
  }
  // The request holds its own copy of the configuration, so the extra arguments must be added
  // before it is built. They follow the configured ones.
  config->args.insert(config->args.end(), options.extra_args.begin(), options.extra_args.end());
  const CliRequest request{
      *config,
      program,
      lang,
      options.no_start,
      choose_client(options, *config),
      options.verify,
      options.allow_dev_unity || context.environment.raw("QUARNEL_ALLOW_DEV_UNITY") == "1",
      options.first_run};

  if (options.cli) {
    if (!modes.command_line) return not_available(err, "the command-line mode");
    return modes.command_line(request);
  }
  if (!modes.main_window) return not_available(err, "the main window");
  return modes.main_window(request);
}

}  // namespace

Lang language_from_environment(const Environment& environment) {
  // The first variable with usable text decides alone: when LC_ALL has one, LANG is not read.
  for (const char* name : {"QUARNEL_LANG", "LC_ALL", "LANG"}) {
    if (const auto value = environment.usable_text(name)) return parse_lang(*value);
  }
  return Lang::pt;
}

int run_entry(EntryContext& context, const Modes& modes) {
  const ParsedCommandLine parsed = parse_command_line(context.args);
  if (std::holds_alternative<ShowUsage>(parsed)) {
    context.out << kUsageText << '\n';
    return 0;
  }
  if (std::holds_alternative<BadClient>(parsed)) {
    context.err << "--client main|unity\n";
    return 2;
  }
  if (const auto* bad = std::get_if<BadArgument>(&parsed)) {
    context.err << invalid_argument_text(bad->index, settled_language(bad->lang, context)) << '\n';
    return 1;
  }
  if (const auto* bad = std::get_if<BadFolder>(&parsed)) {
    context.err << control_character_folder_text(bad->index, settled_language(bad->lang, context))
                << '\n';
    return 1;
  }
  // The other four outcomes have returned by now, so this get cannot throw.
  const StartOptions& options = std::get<StartOptions>(parsed);
  return run_modes(context, modes, options, settled_language(options.lang, context));
}

}  // namespace quarnel

#include "startup/start_options.h"

#include "common/text.h"
#include "common/utf8.h"

namespace quarnel {

ParsedCommandLine parse_command_line(const std::vector<std::string>& args) {
  StartOptions options;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!is_valid_utf8(arg)) return BadArgument{i};
    const bool has_value = i + 1 < args.size();
    if (has_value && !is_valid_utf8(args[i + 1]) &&
        (arg == "--dir" || arg == "--lang" || arg == "--client" || arg == "--build")) {
      return BadArgument{i + 1};
    }
    if (arg == "-h" || arg == "--help") {
      return ShowUsage{};
    } else if (arg == "--cli") {
      options.cli = true;
    } else if (arg == "--no-start") {
      options.no_start = true;
    } else if (arg == "--dir") {
      if (has_value && has_ascii_control(args[i + 1])) return BadFolder{i + 1};
      if (has_value) options.dir = args[++i];
    } else if (arg == "--lang") {
      options.lang = has_value ? std::optional(parse_lang(args[++i])) : std::nullopt;
    } else if (arg == "--client") {
      options.client = has_value ? parse_client(args[++i]) : std::nullopt;
      if (!options.client) return BadClient{};
    } else if (arg == "--build") {
      options.build = has_value ? parse_u64(trim(args[++i])) : std::nullopt;
    } else if (arg == "--verify") {
      options.verify = true;
    } else if (arg == "--allow-dev-unity") {
      options.allow_dev_unity = true;
    } else if (arg == "--uninstall") {
      options.uninstall = true;
    } else if (arg == "--yes") {
      options.assume_yes = true;
    } else if (arg == "--play-local") {
      options.play_local = true;
    } else if (arg == "--first-run" || arg == "--play") {
      // Accepted for the setup window and older shortcuts; no effect.
    } else {
      options.extra_args.push_back(arg);
    }
  }
  return options;
}

}  // namespace quarnel

/*
 * Reads the arguments from left to right into one set of options, or into a single refusal. An
 * option that takes a value consumes it by moving the index on. Refusals for bad text or a bad
 * folder are kept until the end, because a later "--lang" may still set their language, while help
 * and a bad client return at once unless a refusal is already held.
 */
#include "startup/start_options.h"

#include "common/text.h"
#include "common/utf8.h"

namespace quarnel {
namespace {

// Must name the same options that read the next argument in the parser, so that a malformed value
// is reported and skipped together with its option.
bool takes_value(const std::string& arg) {
  return arg == "--dir" || arg == "--lang" || arg == "--client" || arg == "--build";
}

// The refusal with the language the whole line asked for.
ParsedCommandLine worded_in(ParsedCommandLine refusal, std::optional<Lang> lang) {
  std::visit(
      [&](auto& parsed) {
        // Chosen at compile time for each alternative: the refusals without a language pass
        // through unchanged.
        if constexpr (requires { parsed.lang; }) parsed.lang = lang;
      },
      refusal);
  return refusal;
}

}  // namespace

ParsedCommandLine parse_command_line(const std::vector<std::string>& args) {
  StartOptions options;
  std::optional<ParsedCommandLine> refusal;
  const auto refuse = [&](ParsedCommandLine why) {
    if (!refusal) refusal = std::move(why);
  };
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!is_valid_utf8(arg)) {
      refuse(BadArgument{i});
      continue;
    }
    const bool has_value = i + 1 < args.size();
    if (has_value && takes_value(arg) && !is_valid_utf8(args[i + 1])) {
      // The index moves to the value first: for a bad folder name after "--dir" at 1, position 2
      // is reported and reading goes on at 3.
      refuse(BadArgument{++i});
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      if (!refusal) return ShowUsage{};
    } else if (arg == "--cli") {
      options.cli = true;
    } else if (arg == "--no-start") {
      options.no_start = true;
    } else if (arg == "--dir") {
      // The folder is still consumed below, so it is not taken for an extra argument.
      if (has_value && has_ascii_control(args[i + 1])) refuse(BadFolder{i + 1});
      if (has_value) options.dir = args[++i];
    } else if (arg == "--lang") {
      // The last "--lang" wins; one at the end of the line without a value clears an earlier
      // choice.
      options.lang = has_value ? std::optional(parse_lang(args[++i])) : std::nullopt;
    } else if (arg == "--client") {
      options.client = has_value ? parse_client(args[++i]) : std::nullopt;
      if (!options.client && !refusal) return BadClient{};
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
    } else if (arg == "--first-run") {
      options.first_run = true;
    } else if (arg == "--play") {
      // Accepted for older shortcuts; no effect.
    } else {
      // Anything not matched exactly is kept in order, "--dir=x" for example.
      options.extra_args.push_back(arg);
    }
  }
  if (refusal) return worded_in(std::move(*refusal), options.lang);
  return options;
}

}  // namespace quarnel

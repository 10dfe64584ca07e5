#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/kinds.h"

namespace quarnel {

struct StartOptions {
  bool cli = false;
  std::optional<std::string> dir;
  bool no_start = false;
  std::optional<Lang> lang;
  std::optional<ClientKind> client;
  std::optional<std::uint64_t> build;
  bool uninstall = false;
  bool assume_yes = false;  // "--yes": uninstall without the question
  bool play_local = false;
  bool verify = false;
  bool allow_dev_unity = false;
  bool first_run = false;  // "--first-run": started by the setup window, which waits for ours
  std::vector<std::string> extra_args;
};

inline constexpr const char* kUsageText =
    "quarnel-launcher [--cli] [--no-start] [--dir FOLDER] [--lang pt|en] [--client main|unity] "
    "[--allow-dev-unity] [--verify] [--play-local [--build N]] [--uninstall [--yes]]";

// What the command line asks for before any mode runs. A refused argument carries the language
// that "--lang" asks for anywhere on the line, so that the refusal is worded in it.
struct ShowUsage {};
struct BadClient {};
struct BadArgument {
  std::size_t index;  // position on the command line, the program name being 0
  std::optional<Lang> lang = std::nullopt;
};
// A "--dir" folder whose name holds a control character (a line break, say): no real folder
// needs one, and it would follow every path of the game into files and command lines.
struct BadFolder {
  std::size_t index;
  std::optional<Lang> lang = std::nullopt;
};
using ParsedCommandLine = std::variant<StartOptions, ShowUsage, BadClient, BadArgument, BadFolder>;

// Parses the arguments after the program name, in order; options are matched exactly. The first
// refused argument wins; the line is still read to its end for "--lang".
ParsedCommandLine parse_command_line(const std::vector<std::string>& args);

}  // namespace quarnel

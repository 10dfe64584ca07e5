#include "command_line.h"

#include <map>

#include "common/text.h"
#include "manifest/native_list.h"

namespace quarnel::publish {
namespace {

using Options = std::map<std::string, std::string>;

const std::map<std::string, bool>& option_takes_value(const std::string& command) {
  static const std::map<std::string, bool> kKeygen = {{"--out", true}};
  static const std::map<std::string, bool> kRelease = {
      {"--key", true},     {"--src", true},  {"--out", true},      {"--version", true},
      {"--package", true}, {"--game", true}, {"--launcher", true}, {"--layout", true},
      {"--chunk", true},   {"--dev", false}};
  return command == "keygen" ? kKeygen : kRelease;
}

Result<Options, std::string> collect_options(const std::string& command,
                                             const std::vector<std::string>& arguments) {
  const auto& known = option_takes_value(command);
  Options options;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    const auto option = known.find(name);
    if (option == known.end()) return fail("unknown option for " + command + ": " + name);
    if (options.contains(name)) return fail(name + " is given twice");
    if (!option->second) {
      options[name] = "";
      continue;
    }
    if (i + 1 >= arguments.size()) return fail(name + " needs a value");
    options[name] = arguments[++i];
  }
  return options;
}

Result<std::string, std::string> required(const Options& options, const std::string& name) {
  const auto found = options.find(name);
  if (found == options.end() || found->second.empty()) return fail(name + " is required");
  return found->second;
}

Result<std::uint64_t, std::string> number(const Options& options, const std::string& name) {
  const auto text = required(options, name);
  if (!text) return fail(text.error());
  const auto value = parse_u64(text.value());
  if (!value) return fail(name + " must be a whole number from 0 to 18446744073709551615");
  return *value;
}

Result<Command, std::string> parse_release(const Options& options) {
  ReleaseCommand release;
  for (const auto& [name, target] :
       {std::pair{"--key", &release.key}, {"--src", &release.src}, {"--out", &release.out}}) {
    const auto path = required(options, name);
    if (!path) return fail(path.error());
    *target = path.value();
  }
  const auto version = number(options, "--version");
  if (!version) return fail(version.error());
  if (version.value() < 1) return fail(std::string("--version must be 1 or more"));
  release.version = version.value();
  const auto package = number(options, "--package");
  if (!package) return fail(package.error());
  release.package = package.value();
  const auto game = required(options, "--game");
  if (!game) return fail(game.error());
  release.game = game.value();
  if (options.contains("--launcher")) release.launcher = options.at("--launcher");
  if (options.contains("--layout")) {
    if (options.at("--layout") != "tree") return fail(std::string("--layout takes only tree"));
    release.tree = true;
  }
  if (options.contains("--chunk")) {
    const auto piece_size = number(options, "--chunk");
    if (!piece_size || piece_size.value() < kMinPieceSize || piece_size.value() > kMaxPieceSize) {
      return fail("--chunk must be from " + std::to_string(kMinPieceSize) + " to " +
                  std::to_string(kMaxPieceSize));
    }
    release.piece_size = piece_size.value();
  }
  release.dev = options.contains("--dev");
  return Command(std::move(release));
}

}  // namespace

Result<Command, std::string> parse_command_line(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return fail(std::string("no command given"));
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") return Command(HelpCommand{});
  }
  const std::string& command = arguments.front();
  if (command != "keygen" && command != "release") return fail("unknown command: " + command);
  const auto options = collect_options(command, arguments);
  if (!options) return fail(options.error());
  if (command == "release") return parse_release(options.value());
  const auto out = required(options.value(), "--out");
  if (!out) return fail(out.error());
  return Command(KeygenCommand{out.value()});
}

std::string usage_text() {
  return R"(quarnel-publish: signing keys and releases for the Quarnel of Vormi launcher

Usage:
  quarnel-publish keygen --out KEYFILE
  quarnel-publish release --key KEYFILE --src DIR --out DIR --version N --package N
                          --game NAME [--launcher NAME] [--layout tree] [--chunk BYTES] [--dev]
  quarnel-publish --help

keygen
  --out KEYFILE    write a new Ed25519 private key there (PEM, PKCS#8, readable by its owner
                   only; an existing file is never overwritten) and print the public key as
                   64 lower-case hexadecimal digits, the value launcher.json carries

release
  --key KEYFILE    the private key that signs the manifest
  --src DIR        the files of the release: the files directly in DIR (flat layout, the main
                   client), or every file below DIR with --layout tree (the Unity client)
  --out DIR        the update folder to serve: DIR/manifest.json and DIR/native/xx/SHA for
                   every file (SHA: its SHA-256, xx: the first two digits); files already in
                   DIR/native are kept, so one folder can hold many releases
  --version N      release number, 1 or more; the launcher refuses one below the installed
  --package N      package number, written into the install state and the start ticket
  --game NAME      the game program: an .exe directly in DIR
  --launcher NAME  the launcher program of this release, an other .exe directly in DIR
                   (flat layout only)
  --layout tree    list a folder tree for the Unity client instead of a flat folder
  --chunk BYTES    piece size, from 1048576 to 134217728 (default 8388608); a file larger
                   than it is listed with the SHA-256 of each piece so it downloads in
                   parallel verified pieces
  --dev            mark the release as a development build

A release the launcher would refuse (a name against its path rules, too many files, a file
over 2147483648 bytes, a game or launcher that is not in the list, ...) is refused with a
message on standard error and exit code 1, and nothing is written.
)";
}

}  // namespace quarnel::publish

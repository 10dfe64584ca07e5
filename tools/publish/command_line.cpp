#include "command_line.h"

#include <algorithm>
#include <map>

#include "common/text.h"
#include "manifest/native_list.h"
#include "suggestion.h"

namespace quarnel::publish {
namespace {

enum class Takes { value, nothing, the_rest };

struct CommandSpec {
  std::map<std::string, Takes> options;
  bool takes_folder = false;  // one DIR argument besides the options
};

const std::map<std::string, CommandSpec>& command_specs() {
  static const std::map<std::string, CommandSpec> kSpecs = {
      {"keygen", {{{"--out", Takes::value}}}},
      {"pubkey", {{{"--key", Takes::value}}}},
      {"release",
       {{{"--key", Takes::value},
         {"--src", Takes::value},
         {"--out", Takes::value},
         {"--version", Takes::value},
         {"--package", Takes::value},
         {"--game", Takes::value},
         {"--launcher", Takes::value},
         {"--layout", Takes::value},
         {"--chunk", Takes::value},
         {"--dev", Takes::nothing},
         {"--dry-run", Takes::nothing},
         {"--force", Takes::nothing}}}},
      {"verify", {{{"--public-key", Takes::value}}, true}},
      {"config",
       {{{"--manifest", Takes::value},
         {"--key", Takes::value},
         {"--game", Takes::value},
         {"--unity-manifest", Takes::value},
         {"--unity-game", Takes::value},
         {"--feed", Takes::value},
         {"--out", Takes::value},
         {"--args", Takes::the_rest}}}},
      {"prune", {{{"--yes", Takes::nothing}}, true}},
  };
  return kSpecs;
}

struct Arguments {
  std::map<std::string, std::string> options;
  std::vector<std::string> rest;  // everything after --args
  std::optional<std::string> folder;
};

template <class Map>
std::vector<std::string> keys_of(const Map& map) {
  std::vector<std::string> keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  return keys;
}

Result<Arguments, std::string> collect(const std::string& command, const CommandSpec& spec,
                                       const std::vector<std::string>& arguments) {
  Arguments collected;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    const auto option = spec.options.find(name);
    if (option == spec.options.end()) {
      if (!name.starts_with("-") && spec.takes_folder && !collected.folder) {
        collected.folder = name;
        continue;
      }
      if (!name.starts_with("-")) return fail("unexpected argument for " + command + ": " + name);
      return fail("unknown option for " + command + ": " + name +
                  did_you_mean(name, keys_of(spec.options)));
    }
    if (collected.options.contains(name)) return fail(name + " is given twice");
    if (option->second == Takes::the_rest) {
      collected.options[name] = "";
      collected.rest.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            arguments.end());
      break;
    }
    if (option->second == Takes::nothing) {
      collected.options[name] = "";
      continue;
    }
    if (i + 1 >= arguments.size()) return fail(name + " needs a value");
    collected.options[name] = arguments[++i];
  }
  if (spec.takes_folder && !collected.folder) return fail(command + " needs the folder DIR");
  return collected;
}

Result<std::string, std::string> required(const Arguments& given, const std::string& name) {
  const auto found = given.options.find(name);
  if (found == given.options.end() || found->second.empty()) return fail(name + " is required");
  return found->second;
}

std::optional<std::string> optional_value(const Arguments& given, const std::string& name) {
  const auto found = given.options.find(name);
  if (found == given.options.end()) return std::nullopt;
  return found->second;
}

Result<std::uint64_t, std::string> number(const Arguments& given, const std::string& name) {
  const auto text = required(given, name);
  if (!text) return fail(text.error());
  const auto value = parse_u64(text.value());
  if (!value) return fail(name + " must be a whole number from 0 to 18446744073709551615");
  return *value;
}

// Fills the required options named in the table, in order.
template <class Target>
Result<void, std::string> fill_required(
    const Arguments& given, std::initializer_list<std::pair<const char*, Target*>> targets) {
  for (const auto& [name, target] : targets) {
    const auto value = required(given, name);
    if (!value) return fail(value.error());
    *target = value.value();
  }
  return {};
}

Result<Command, std::string> parse_release(const Arguments& given) {
  ReleaseCommand release;
  if (auto paths = fill_required<std::filesystem::path>(
          given, {{"--key", &release.key}, {"--src", &release.src}, {"--out", &release.out}});
      !paths) {
    return fail(paths.error());
  }
  const auto version = number(given, "--version");
  if (!version) return fail(version.error());
  if (version.value() < 1) return fail(std::string("--version must be 1 or more"));
  release.version = version.value();
  const auto package = number(given, "--package");
  if (!package) return fail(package.error());
  release.package = package.value();
  const auto game = required(given, "--game");
  if (!game) return fail(game.error());
  release.game = game.value();
  release.launcher = optional_value(given, "--launcher");
  if (const auto layout = optional_value(given, "--layout")) {
    if (*layout != "tree") {
      return fail(
          "--layout takes only tree (the Unity client); leave it out for the main "
          "client's flat folder");
    }
    release.layout = FileLayout::tree;
  }
  if (given.options.contains("--chunk")) {
    const auto piece_size = number(given, "--chunk");
    if (!piece_size || piece_size.value() < kMinPieceSize || piece_size.value() > kMaxPieceSize) {
      return fail("--chunk must be from " + std::to_string(kMinPieceSize) + " to " +
                  std::to_string(kMaxPieceSize));
    }
    release.piece_size = piece_size.value();
  }
  release.dev = given.options.contains("--dev");
  release.dry_run = given.options.contains("--dry-run");
  release.force = given.options.contains("--force");
  return Command(std::move(release));
}

Result<Command, std::string> parse_verify(const Arguments& given) {
  VerifyCommand verify;
  verify.folder = *given.folder;
  const auto hex = required(given, "--public-key");
  if (!hex) return fail(hex.error() + " (the 64 hexadecimal digits that keygen printed)");
  const auto bytes = decode_hex(hex.value());
  if (!bytes || bytes->size() != verify.public_key.size()) {
    return fail("--public-key must be 64 hexadecimal digits, as keygen and pubkey print them");
  }
  std::copy(bytes->begin(), bytes->end(), verify.public_key.begin());
  return Command(verify);
}

Result<Command, std::string> parse_config(const Arguments& given) {
  ConfigCommand config;
  if (auto texts = fill_required<std::string>(
          given, {{"--manifest", &config.manifest}, {"--game", &config.game}});
      !texts) {
    return fail(texts.error());
  }
  if (auto paths = fill_required<std::filesystem::path>(
          given, {{"--key", &config.key}, {"--out", &config.out}});
      !paths) {
    return fail(paths.error());
  }
  config.unity_manifest = optional_value(given, "--unity-manifest");
  config.unity_game = optional_value(given, "--unity-game");
  config.feed = optional_value(given, "--feed");
  config.args = given.rest;
  return Command(std::move(config));
}

Result<Command, std::string> parse_command(const std::string& command, const Arguments& given) {
  if (command == "release") return parse_release(given);
  if (command == "verify") return parse_verify(given);
  if (command == "config") return parse_config(given);
  if (command == "prune")
    return Command(PruneCommand{*given.folder, given.options.contains("--yes")});
  if (command == "pubkey") {
    const auto key = required(given, "--key");
    if (!key) return fail(key.error());
    return Command(PubkeyCommand{key.value()});
  }
  const auto out = required(given, "--out");
  if (!out) return fail(out.error());
  return Command(KeygenCommand{out.value()});
}

}  // namespace

Result<Command, std::string> parse_command_line(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return fail(std::string("no command given"));
  const auto& specs = command_specs();
  const std::string& command = arguments.front();
  const auto spec = specs.find(command);
  // --help anywhere before a config's --args asks for the usage.
  const auto help_end = std::find(arguments.begin(), arguments.end(), "--args");
  if (std::find_if(arguments.begin(), help_end, [](const std::string& argument) {
        return argument == "--help" || argument == "-h";
      }) != help_end) {
    return Command(HelpCommand{});
  }
  if (spec == specs.end()) {
    return fail("unknown command: " + command + did_you_mean(command, keys_of(specs)));
  }
  const auto given = collect(command, spec->second, arguments);
  if (!given) return fail(given.error());
  return parse_command(command, given.value());
}

std::string usage_text() {
  return R"(quarnel-publish: signing keys, releases and launcher settings for the Quarnel of Vormi launcher

Usage:
  quarnel-publish keygen --out KEYFILE
  quarnel-publish pubkey --key KEYFILE
  quarnel-publish release --key KEYFILE --src DIR --out DIR --version N --package N
                          --game NAME [--launcher NAME] [--layout tree] [--chunk BYTES] [--dev]
                          [--dry-run] [--force]
  quarnel-publish verify DIR --public-key HEX
  quarnel-publish config --manifest URL --key KEYFILE --game NAME --out FILE
                         [--unity-manifest URL] [--unity-game NAME] [--feed URL] [--args ARG...]
  quarnel-publish prune DIR [--yes]
  quarnel-publish --help

docs/publishing.md walks through publishing a game from the first key to players updating.

keygen
  --out KEYFILE    write a new Ed25519 private key there (PEM, PKCS#8, readable by its owner
                   only; an existing file is never overwritten) and print the public key as
                   64 lower-case hexadecimal digits, the value launcher.json carries

pubkey
  --key KEYFILE    print the public key of that private key again

release
  --key KEYFILE    the private key that signs the manifest
  --src DIR        the files of the release: the files directly in DIR (flat layout, the main
                   client), or every file below DIR with --layout tree (the Unity client)
  --out DIR        the update folder to serve: DIR/manifest.json and DIR/native/xx/SHA for
                   every file (SHA: its SHA-256, xx: the first two digits); files already in
                   DIR/native are kept, so one folder can hold many releases
  --version N      release number, 1 or more, above the version DIR holds now
  --package N      package number, written into the install state and the start ticket
  --game NAME      the game program: an .exe directly in DIR
  --launcher NAME  the launcher program of this release, another .exe directly in DIR
                   (flat layout only)
  --layout tree    list a folder tree for the Unity client instead of a flat folder
  --chunk BYTES    piece size, from 1048576 to 134217728 (default 8388608); a file larger
                   than it is listed with the SHA-256 of each piece so it downloads in
                   parallel verified pieces
  --dev            mark the release as a development build
  --dry-run        check and hash everything and print what would change against the
                   release DIR holds now, but write nothing
  --force          publish even a version at or below the one DIR holds now (players who
                   have the higher version keep it and get nothing)

  Rules: the flat layout takes at most 64 files named with letters, digits, "-", "." and "_"
  (1 to 64 characters, first a letter or digit) ending in .exe, .dll or .pack; the tree takes
  at most 4096 files, paths of at most 240 bytes and 12 levels, names that may also hold
  spaces, no scripts or shortcuts, and programs only at the top. No two names may differ only
  in letter case, and no file may be larger than 2147483648 bytes (2 GiB). Windows device
  names (CON, NUL, COM1, ...) are refused. A release that breaks a rule is refused with the
  rule and nothing is written; files are stored before manifest.json, which is written last.

verify
  DIR              a published folder (the --out of release), before or after upload
  --public-key HEX the public key launcher.json carries
  Checks the signature and that every listed file and piece is in DIR/native with its
  SHA-256. Exit code 0 when all is well; 1 with one line per problem otherwise.

config
  --manifest URL   the address of the main client's manifest.json (https://, or plain http to
                   127.0.0.1 or localhost for tests)
  --key KEYFILE    the private key; its public half is written as "public_key"
  --game NAME      the game program (the --game of your releases)
  --unity-manifest URL  the Unity client's manifest.json (default: derived from --manifest)
  --unity-game NAME     the Unity client's program (default VormiUnity.exe)
  --feed URL       the news feed (default: derived from --manifest)
  --args ARG...    arguments given to the game; every argument after --args is taken
  --out FILE       where to write launcher.json; it is checked with the launcher's own reader
                   first

prune
  DIR              a published folder
  --yes            remove without asking
  Removes the files under DIR/native that DIR/manifest.json does not list, after asking on
  the terminal. Prune only once every player can have fetched the new manifest.json.

Exit codes: 0 success, 1 failure (the reason on standard error).
)";
}

}  // namespace quarnel::publish

/*
 * Turns the publishing tool's argument list into one typed command, or into a short reason why it
 * cannot. parse_command_line settles help requests and unknown names first, then collect sorts the
 * remaining arguments by the command's table entry into options, operands and trailing arguments.
 * parse_command picks the code that checks the values and builds the result. The order matters,
 * because the later steps read operands by index and rely on collect having counted them. Paths
 * and addresses are passed on as written, without a look at whether they exist.
 */
#include "command_line.h"

#include <algorithm>
#include <map>

#include "common/text.h"
#include "manifest/native_list.h"
#include "suggestion.h"

namespace quarnel::publish {
namespace {

// How much of the list an option uses up: the argument after it, nothing beyond its own name, or
// all that follows it. collect branches on this alone, so it needs no change when an option is
// added.
enum class Takes { value, nothing, the_rest };

// Operands are mandatory and are filled in the order listed; there is no way to mark one as
// optional.
struct CommandSpec {
  std::map<std::string, Takes> options;
  std::vector<std::string> operands;  // the names of the arguments besides the options
};

// The option names must match the ones the parse functions look up. An option left out here is
// refused by collect before a parse function could read it, and one that is listed here but read
// nowhere would be accepted without effect.
const std::map<std::string, CommandSpec>& command_specs() {
  // Built on the first call and kept until the program ends, so the reference returned and the
  // iterators into it stay valid throughout parsing.
  static const std::map<std::string, CommandSpec> kSpecs = {
      {"keygen", {{{"--out", Takes::value}}, {}}},
      {"pubkey", {{{"--key", Takes::value}}, {}}},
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
         {"--force", Takes::nothing},
         {"--rotate-key", Takes::nothing},
         {"--old-key", Takes::value},
         {"--live", Takes::value}},
        {}}},
      {"verify", {{{"--public-key", Takes::value}, {"--sample", Takes::value}}, {"DIR or URL"}}},
      {"promote",
       {{{"--rotate-key", Takes::nothing}, {"--force", Takes::nothing}}, {"STAGING", "LIVE"}}},
      {"feed", {{}, {"check", "FILE or URL"}}},
      {"config",
       {{{"--manifest", Takes::value},
         {"--key", Takes::value},
         {"--game", Takes::value},
         {"--unity-manifest", Takes::value},
         {"--unity-game", Takes::value},
         {"--feed", Takes::value},
         {"--out", Takes::value},
         {"--public-key", Takes::value},
         {"--links", Takes::value},
         {"--baseline", Takes::value},
         {"--force", Takes::nothing},
         {"--args", Takes::the_rest}},
        {}}},
      {"prune", {{{"--yes", Takes::nothing}, {"--keep", Takes::value}}, {"DIR"}}},
  };
  return kSpecs;
}

// Arguments sorted by kind, with values still unchecked text. An option that takes no value is
// stored with an empty string, so its presence has to be tested with contains; required would
// report it as missing.
struct Arguments {
  std::map<std::string, std::string> options;
  std::vector<std::string> rest;  // everything after --args
  std::vector<std::string> operands;
};

// A template because it serves both the command table and a single command's options, whose mapped
// types differ. The result is the candidate list for did_you_mean.
template <class Map>
std::vector<std::string> keys_of(const Map& map) {
  std::vector<std::string> keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  return keys;
}

// Options and operands may be mixed freely: "prune --keep 3 DIR" and "prune DIR --keep 3" give the
// same result. The walk starts at 1 because arguments[0] is the command itself.
Result<Arguments, std::string> collect(const std::string& command, const CommandSpec& spec,
                                       const std::vector<std::string>& arguments) {
  Arguments collected;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    const auto option = spec.options.find(name);
    if (option == spec.options.end()) {
      // A leading dash always marks an option here, so a folder called "-old" has to be given as
      // "./-old" to be taken as an operand.
      if (!name.starts_with("-") && collected.operands.size() < spec.operands.size()) {
        collected.operands.push_back(name);
        continue;
      }
      // Reached when the operands are already filled or the command takes none: "keygen key.pem"
      // fails with "unexpected argument for keygen: key.pem". Suggestions are kept for words that
      // look like options.
      if (!name.starts_with("-")) return fail("unexpected argument for " + command + ": " + name);
      return fail("unknown option for " + command + ": " + name +
                  did_you_mean(name, keys_of(spec.options)));
    }
    // Without this test the assignments below would let a later value silently replace an earlier
    // one, for instance a second --version. A second --args never gets here, since the first one
    // ends the loop.
    if (collected.options.contains(name)) return fail(name + " is given twice");
    if (option->second == Takes::the_rest) {
      collected.options[name] = "";
      // Copied without being looked at, so a --force after --args goes to the game and is not an
      // option of config. The range is empty when --args comes last.
      collected.rest.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            arguments.end());
      break;
    }
    if (option->second == Takes::nothing) {
      collected.options[name] = "";
      continue;
    }
    // Only the end of the list counts as a missing value; the next argument is taken even if it
    // begins with a dash. The increment below steps over the value so that the loop does not read
    // it again as an operand.
    if (i + 1 >= arguments.size()) return fail(name + " needs a value");
    collected.options[name] = arguments[++i];
  }
  // Operands fill from the left, so the number collected is also the index of the first one
  // missing: "promote STAGING" has one, and index 1 gives "promote needs LIVE". Past this point
  // the count matches the table exactly, which is what makes given.operands[0] and [1] valid in
  // the parse functions.
  if (collected.operands.size() < spec.operands.size()) {
    return fail(command + " needs " + spec.operands[collected.operands.size()]);
  }
  return collected;
}

// An empty value is treated like an absent option, so --key "" also fails with "--key is
// required".
Result<std::string, std::string> required(const Arguments& given, const std::string& name) {
  const auto found = given.options.find(name);
  if (found == given.options.end() || found->second.empty()) return fail(name + " is required");
  return found->second;
}

// Unlike required, this keeps absent and empty apart: an option given as "" comes back as an empty
// string, not as nothing.
std::optional<std::string> optional_value(const Arguments& given, const std::string& name) {
  const auto found = given.options.find(name);
  if (found == given.options.end()) return std::nullopt;
  return found->second;
}

// Fails when the option is absent, so callers for which it is optional test contains first and
// keep their default otherwise. Zero is accepted here; callers that need a higher minimum check it
// themselves.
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
  // Stops at the first failure, so the error names the first missing option in table order, not in
  // command-line order. Targets before it have already been written, which does no harm because
  // callers then drop the whole command.
  for (const auto& [name, target] : targets) {
    const auto value = required(given, name);
    if (!value) return fail(value.error());
    *target = value.value();
  }
  return {};
}

// With several mistakes on one line, only the first in the order of these checks is reported,
// wherever the options stood on the command line.
Result<Command, std::string> parse_release(const Arguments& given) {
  ReleaseCommand release;
  // The target type is spelled out because the compiler cannot deduce it from nested braces. All
  // targets in one call must share that type, which is why --game is read separately below.
  if (auto paths = fill_required<std::filesystem::path>(
          given, {{"--key", &release.key}, {"--src", &release.src}, {"--out", &release.out}});
      !paths) {
    return fail(paths.error());
  }
  const auto version = number(given, "--version");
  if (!version) return fail(version.error());
  // The package number has no such minimum: --package 0 is accepted, --version 0 is not.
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
    // The flat layout has no name on the command line, so "--layout flat" is refused as well.
    // Leaving the option out keeps the layout that ReleaseCommand starts with.
    if (*layout != "tree") {
      return fail(
          "--layout takes only tree (the Unity client); leave it out for the main "
          "client's flat folder");
    }
    release.layout = FileLayout::tree;
  }
  if (given.options.contains("--chunk")) {
    const auto piece_size = number(given, "--chunk");
    // Text that is not a number and a number out of range share one message. The test for failure
    // has to come first, since there is no value to compare after a failed parse. Both limits are
    // themselves allowed.
    if (!piece_size || piece_size.value() < kMinPieceSize || piece_size.value() > kMaxPieceSize) {
      return fail("--chunk must be from " + std::to_string(kMinPieceSize) + " to " +
                  std::to_string(kMaxPieceSize));
    }
    release.piece_size = piece_size.value();
  }
  release.dev = given.options.contains("--dev");
  release.dry_run = given.options.contains("--dry-run");
  release.force = given.options.contains("--force");
  // Has to be set before --old-key is handled, because that check reads it. The order on the
  // command line does not matter: "--old-key FILE --rotate-key" passes too, as all options are
  // collected by now.
  release.rotate_key = given.options.contains("--rotate-key");
  if (const auto old_key = optional_value(given, "--old-key")) {
    if (!release.rotate_key) {
      return fail(
          std::string("--old-key hands the old key over to --key, so it goes with --rotate-key"));
    }
    release.old_key = *old_key;
  }
  if (const auto live = optional_value(given, "--live")) release.live = *live;
  return Command(std::move(release));
}

Result<Command, std::string> parse_verify(const Arguments& given) {
  VerifyCommand verify;
  verify.target = given.operands[0];
  // Left out, the sample keeps the value VerifyCommand starts with. Zero is refused, so it cannot
  // be used to ask for that default.
  if (given.options.contains("--sample")) {
    const auto sample = number(given, "--sample");
    if (!sample || sample.value() < 1) {
      return fail(std::string("--sample must be a number of pieces, 1 or more"));
    }
    verify.sample = sample.value();
  }
  const auto hex = required(given, "--public-key");
  // Only digits are accepted here, whereas config also lets --public-key name a file, so the hint
  // says where the digits come from.
  if (!hex) return fail(hex.error() + " (the 64 hexadecimal digits that keygen printed)");
  const auto bytes = decode_hex(hex.value());
  // Two digits make one byte, so 64 digits decode to 32 bytes. The length must be checked before
  // the copy below, which writes every decoded byte into public_key without growing it or checking
  // its end.
  if (!bytes || bytes->size() != verify.public_key.size()) {
    return fail("--public-key must be 64 hexadecimal digits, as keygen and pubkey print them");
  }
  std::copy(bytes->begin(), bytes->end(), verify.public_key.begin());
  return Command(verify);
}

// NAME=URL pairs joined with ",": discord=https://...,wiki=https://...
Result<std::map<std::string, std::string>, std::string> parse_links(const std::string& text) {
  static const std::vector<std::string> kNames = {"discord", "signup", "site", "wiki"};
  std::map<std::string, std::string> links;
  // The comparison includes the end of the text so that an empty last pair is seen and refused.
  // "site=a," has 7 characters: the first pair ends at 6, start becomes 7, and the pair read there
  // is "". For "site=a", start becomes 7 with a size of 6 and the loop ends.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string pair = text.substr(start, end - start);
    // The first "=" divides the pair, so an address may hold more of them: "wiki=x?a=b" gives
    // "x?a=b". A comma inside an address would end the pair.
    const std::size_t equals = pair.find('=');
    // Without an "=", equals is npos and the whole pair becomes the name, which still gives
    // did_you_mean something to compare.
    const std::string name = pair.substr(0, equals);
    if (equals == std::string::npos ||
        std::find(kNames.begin(), kNames.end(), name) == kNames.end()) {
      return fail(
          "--links takes NAME=URL pairs joined with \",\", NAME one of discord, site, "
          "wiki and signup; \"" +
          pair + "\" is not one" + did_you_mean(name, kNames));
    }
    // emplace leaves an existing entry alone and reports false, which is how a repeated name is
    // caught. "wiki=" is stored with an empty address, so it stays distinct from a wiki that was
    // not mentioned.
    if (!links.emplace(name, pair.substr(equals + 1)).second) {
      return fail("--links names " + name + " twice");
    }
    start = end + 1;
  }
  return links;
}

Result<Command, std::string> parse_config(const Arguments& given) {
  ConfigCommand config;
  if (auto texts = fill_required<std::string>(
          given, {{"--manifest", &config.manifest}, {"--game", &config.game}});
      !texts) {
    return fail(texts.error());
  }
  const auto out = required(given, "--out");
  if (!out) return fail(out.error());
  config.out = out.value();
  if (const auto key = optional_value(given, "--key")) config.key = *key;
  // Kept as text and not decoded, because it may be digits or the name of a file.
  config.public_key = optional_value(given, "--public-key");
  // Equal means both were given or neither was, so this one test and message cover both mistakes.
  if (config.key.has_value() == config.public_key.has_value()) {
    return fail(std::string(
        "config needs either --public-key (64 hexadecimal digits, or a file holding the public "
        "key) or --key (the private key file)"));
  }
  if (const auto links = optional_value(given, "--links")) {
    auto parsed = parse_links(*links);
    if (!parsed) return fail(parsed.error());
    config.links = std::move(parsed).value();
  }
  // Zero is a valid baseline. Leaving the option out keeps the value ConfigCommand starts with.
  if (given.options.contains("--baseline")) {
    const auto baseline = number(given, "--baseline");
    if (!baseline) return fail(baseline.error());
    config.baseline = baseline.value();
  }
  config.force = given.options.contains("--force");
  // These three stay unset when not given; no default is worked out here, so whoever runs the
  // command can tell an omitted option from a given one.
  config.unity_manifest = optional_value(given, "--unity-manifest");
  config.unity_game = optional_value(given, "--unity-game");
  config.feed = optional_value(given, "--feed");
  // An --args with nothing after it gives the same empty list as no --args at all.
  config.args = given.rest;
  return Command(std::move(config));
}

Result<Command, std::string> parse_prune(const Arguments& given) {
  // Filled by position, so this depends on the order of the first two fields of PruneCommand. keep
  // retains its own default unless the option is given.
  PruneCommand prune{given.operands[0], given.options.contains("--yes")};
  if (given.options.contains("--keep")) {
    const auto keep = number(given, "--keep");
    // The upper limit also means that the cast below cannot lose digits, even where size_t has 32
    // bits.
    if (!keep || keep.value() < 1 || keep.value() > 1000) {
      return fail(std::string("--keep must be a number of releases from 1 to 1000"));
    }
    prune.keep = static_cast<std::size_t>(keep.value());
  }
  return Command(prune);
}

// Expects a command found in the table and arguments that collect accepted for it; the operand
// indexes used here are not checked again.
Result<Command, std::string> parse_command(const std::string& command, const Arguments& given) {
  if (command == "release") return parse_release(given);
  if (command == "verify") return parse_verify(given);
  if (command == "config") return parse_config(given);
  if (command == "prune") return parse_prune(given);
  if (command == "promote") {
    // Passed by position: STAGING before LIVE, then --rotate-key before --force. Each pair has
    // matching types, so swapping two of them would still compile.
    return Command(PromoteCommand{given.operands[0], given.operands[1],
                                  given.options.contains("--rotate-key"),
                                  given.options.contains("--force")});
  }
  if (command == "feed") {
    // The word after feed is collected as an ordinary operand, so its spelling is checked only
    // here. "feed show" alone fails earlier, in collect, with "feed needs FILE or URL".
    if (given.operands[0] != "check") {
      return fail("unknown feed command: " + given.operands[0] + " (feed check FILE or URL)");
    }
    return Command(FeedCheckCommand{given.operands[1]});
  }
  if (command == "pubkey") {
    const auto key = required(given, "--key");
    if (!key) return fail(key.error());
    return Command(PubkeyCommand{key.value()});
  }
  // Reached for keygen, the one table entry without a branch above. A command added to the table
  // but not given a branch would end up here and be parsed as keygen.
  const auto out = required(given, "--out");
  if (!out) return fail(out.error());
  return Command(KeygenCommand{out.value()});
}

}  // namespace

Result<Command, std::string> parse_command_line(const std::vector<std::string>& arguments) {
  // Must come first, because front() on an empty vector is undefined.
  if (arguments.empty()) return fail(std::string("no command given"));
  const auto& specs = command_specs();
  const std::string& command = arguments.front();
  // The result is tested only after the search for help: "--help" as the first argument is not in
  // the table and would otherwise be reported as an unknown command.
  const auto spec = specs.find(command);
  // --help anywhere before a config's --args asks for the usage.
  const auto help_end = std::find(arguments.begin(), arguments.end(), "--args");
  // The search includes the first argument and looks at values too, so "release --out --help"
  // shows the usage. Other mistakes on the line do not matter then, since collect has not run.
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

// Written by hand and not built from command_specs, so a change to a command or option has to be
// made in both places. The --chunk limits are plain digits here, while parse_release takes them
// from kMinPieceSize and kMaxPieceSize. In this raw string, line breaks and quotes are printed as
// typed, and a closing parenthesis directly followed by a double quote would end it.
std::string usage_text() {
  return R"(quarnel-publish: signing keys, releases and launcher settings for the Quarnel of Vormi launcher

Usage:
  quarnel-publish keygen --out KEYFILE
  quarnel-publish pubkey --key KEYFILE
  quarnel-publish release --key KEYFILE --src DIR --out DIR --version N --package N
                          --game NAME [--launcher NAME] [--layout tree] [--chunk BYTES] [--dev]
                          [--live DIR] [--rotate-key [--old-key KEYFILE]] [--dry-run]
                          [--force]
  quarnel-publish promote STAGING LIVE [--rotate-key] [--force]
  quarnel-publish verify DIR|URL --public-key HEX [--sample N]
  quarnel-publish config --manifest URL (--public-key HEX|FILE | --key KEYFILE) --game NAME
                         --out FILE [--unity-manifest URL] [--unity-game NAME] [--feed URL]
                         [--links NAME=URL,...] [--baseline N] [--force] [--args ARG...]
  quarnel-publish prune DIR [--keep N] [--yes]
  quarnel-publish feed check FILE|URL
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
  --live DIR       --out is a staging folder that will be promoted to the live folder DIR:
                   the version and the key are checked against DIR as well
  --rotate-key     sign with another key than the one that signed DIR/manifest.json (or the
                   --live folder's); without it such a release is refused, since installed
                   launchers that hold the old key would refuse it
  --old-key KEYFILE  with --rotate-key: the private key that signed the folder until now. A
                   statement that it hands over to --key, signed by both, goes to
                   DIR/keys/OLDKEY.json, and installed launchers follow it to the new key

  Rules: the flat layout takes at most 64 files named with letters, digits, "-", "." and "_"
  (1 to 64 characters, first a letter or digit) ending in .exe, .dll or .pack; the tree takes
  at most 4096 files, paths of at most 240 bytes and 12 levels, names that may also hold
  spaces, no scripts or shortcuts, and programs only at the top. No two names may differ only
  in letter case, and no file may be larger than 2147483648 bytes (2 GiB). Windows device
  names (CON, NUL, COM1, ...) are refused. A release that breaks a rule is refused with the
  rule and nothing is written; files are stored before manifest.json, which is written last.

promote
  STAGING          a folder that release wrote (with --live LIVE) and testers checked
  LIVE             the folder players update from
  --rotate-key     as for release: accept a release signed by another key than LIVE's
  --force          as for release: accept a version at or below the one LIVE holds
  Checks the staged release whole and against LIVE (version and key), copies its key
  handovers into LIVE/keys and its files into LIVE/native, then writes LIVE/manifest.json
  last, and verifies LIVE. Files of earlier releases stay, so players still downloading one
  can finish.

verify
  DIR              a published folder (the --out of release), before or after upload
  URL              or the address that serves it (https://HOST/updates/live/, or the address
                   of its manifest.json): checked as a player's launcher fetches it, with curl
  --public-key HEX the public key launcher.json carries
  --sample N       for a URL: fetch N pieces spread over the release instead of all of them
  Checks the signature and that every listed file and piece is there with its SHA-256; a
  manifest signed by another key is followed through the key handovers in keys/, as launchers
  do, from HEX and from every key keys/index.json names. For a URL also: every file answers a
  HEAD request with its size, pieces come back as the byte ranges asked for (206),
  manifest.json is served with Cache-Control: no-cache and not from a stale cache, and native/
  with a long cache. A fault that stops players (a missing or wrong file or piece, a manifest
  not served or not signed by the key, a broken handover) is a line on standard error, and the
  exit code is then 1. Advice (cache headers, a stale cache, byte ranges ignored) is a line
  starting with "advice:" on standard output and leaves the exit code at 0: players get the
  release, only later or slower.

config
  --manifest URL   the address of the main client's manifest.json (https://, or plain http to
                   127.0.0.1 or localhost for tests)
  --public-key HEX|FILE  the public key written as "public_key": 64 hexadecimal digits, or a
                   file holding them or a PEM public key
  --key KEYFILE    or the private key, whose public half is written
  --game NAME      the game program (the --game of your releases)
  --unity-manifest URL  the Unity client's manifest.json (default: derived from --manifest)
  --unity-game NAME     the Unity client's program (default VormiUnity.exe)
  --feed URL       the news feed (default: derived from --manifest)
  --links NAME=URL,...  the main window's buttons, NAME one of discord, site, wiki and
                   signup; NAME= with no address hides that button
  --baseline N     the lowest version the launcher accepts, even on a new install
  --args ARG...    arguments given to the game; every argument after --args is taken
  --out FILE       where to write launcher.json; it is checked with the launcher's own reader
                   first
  --force          replace FILE when it exists (without it an existing FILE is refused)

prune
  DIR              a published folder
  --keep N         keep the files of the N newest releases DIR has served (default 2: the
                   current one and the one before, whose players may still be downloading)
  --yes            remove without asking
  Removes the files under DIR/native that none of the kept releases lists, after asking on
  the terminal. release and promote keep a copy of every manifest.json they write in
  DIR/history (stay local; never upload it), which is how prune knows earlier releases.

feed check
  FILE|URL         a news feed document, or its address
  Reads it with the launcher's own reader and prints what the window shows in Portuguese and
  in English, then fetches and decodes every picture those entries show as the window does
  (PNG or JPEG, at most 409600 bytes, within 10 seconds). Each entry or part the window drops,
  and each entry whose picture it cannot show, is a line on standard error, and the exit code
  is then 1.

Exit codes: 0 success, 1 failure (the reason on standard error).
)";
}

}  // namespace quarnel::publish

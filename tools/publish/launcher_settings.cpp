/*
 * Turns the options of the config command into the launcher's settings text and writes it to disk.
 * The options are held against the address and name rules, put into JSON, run through the
 * launcher's own parser and compared with what was asked for; only then is the text returned.
 * Writing adds a guard against replacing an existing file, picks the public key, and parses the
 * accepted text once more so that the summary can show addresses the parser derived.
 */
#include "launcher_settings.h"

#include "common/file_text.h"
#include "common/json.h"
#include "common/text.h"
#include "config/launcher_config.h"
#include "config/launcher_links.h"
#include "keys.h"
#include "platform/files/atomic_file.h"

namespace quarnel::publish {
namespace {

const std::string kAddressRule =
    " must begin with https:// (plain http only to this machine, for tests: http://127.0.0.1 "
    "or http://localhost followed by \":\" or \"/\")";
const std::string kNameRule =
    " must be the file name of an .exe: 1 to 64 characters, only letters, digits, \"-\", \".\" "
    "and \"_\", the first a letter or digit";

// Stops at the first option that breaks its rule, so a run reports one fault at a time. Optional
// settings are tested only when given.
Result<void, std::string> check_options(const ConfigCommand& config) {
  if (!is_accepted_address(config.manifest)) return fail("--manifest" + kAddressRule);
  if (config.unity_manifest && !is_accepted_address(*config.unity_manifest)) {
    return fail("--unity-manifest" + kAddressRule);
  }
  if (config.feed && !is_accepted_address(*config.feed)) return fail("--feed" + kAddressRule);
  if (!is_plain_exe_name(config.game)) return fail("--game " + config.game + kNameRule);
  if (config.unity_game && !is_plain_exe_name(*config.unity_game)) {
    return fail("--unity-game " + *config.unity_game + kNameRule);
  }
  for (const auto& [name, link] : config.links) {
    // An empty link skips the rule because it asks for the button to be hidden: "name=" passes,
    // while any other value must satisfy passes_link_rule.
    if (!link.empty() && !passes_link_rule(link)) {
      return fail("--links " + name + "=" + link +
                  ": a button's address is at most 300 ASCII characters without blanks and begins "
                  "with https:// (plain http only to 127.0.0.1 or localhost); leave it empty "
                  "(" +
                  name + "=) to hide the button");
    }
  }
  return {};
}

// What the launcher reads back must be what was asked for, nothing silently dropped.
Result<void, std::string> check_read_back(const ConfigCommand& config, const LauncherConfig& read) {
  // The optional addresses and the Unity game are compared only when given, since the parser may
  // supply a value of its own, which is no mismatch. The baseline is compared either way: left
  // out, it must read back as 0; given as 5, it must read back as 5.
  const bool same = read.manifest == config.manifest && read.game == config.game &&
                    read.args == config.args &&
                    (!config.unity_manifest || read.unity_manifest == config.unity_manifest) &&
                    (!config.feed || read.feed == config.feed) &&
                    (!config.unity_game || read.unity_game == *config.unity_game) &&
                    read.baseline == config.baseline.value_or(0);
  if (!same) return fail(std::string("the launcher would read these settings otherwise"));
  return {};
}

// An explicit public key wins, and the private key file is then not opened. Without one, the
// caller must have set config.key, which is dereferenced here.
Result<Ed25519PublicKey, std::string> configured_public_key(const ConfigCommand& config) {
  if (config.public_key) return read_public_key(*config.public_key);
  const auto key = SigningKey::load(*config.key);
  if (!key) return fail(key.error());
  return key->public_key();
}

// An address that is present though the user did not name it came from the parser, so it gets the
// note on its origin. Without an address the flag does not matter.
std::string described(const std::optional<std::string>& address, bool given) {
  if (!address) return "none";
  return *address + (given ? "" : " (derived from --manifest)");
}

}  // namespace

Result<std::string, std::string> launcher_settings_text(const ConfigCommand& config,
                                                        const std::string& public_key_hex) {
  if (auto checked = check_options(config); !checked) return fail(checked.error());
  Json document{{"manifest", config.manifest},
                {"public_key", public_key_hex},
                {"game", config.game},
                {"args", config.args}};
  // An option left out gets no member at all, so the parser sees it as absent rather than empty.
  if (config.unity_manifest) document["unity_manifest"] = *config.unity_manifest;
  if (config.unity_game) document["unity_game"] = *config.unity_game;
  if (config.feed) document["feed"] = *config.feed;
  if (config.baseline) document["baseline"] = *config.baseline;
  if (!config.links.empty()) {
    Json links = Json::object();
    // Empty links are written as well; skipping them would lose the request to hide that button.
    for (const auto& [name, link] : config.links) links[name] = link;
    document["links"] = links;
  }
  std::string text = document.dump(1) + "\n";

  // This parses the very text that will be written, so a refusal comes before anything reaches the
  // disk.
  const auto read = parse_config(text, config.out.parent_path());
  if (!read) return fail("the launcher would refuse these settings: " + read.error().text);
  if (auto same = check_read_back(config, read.value()); !same) return fail(same.error());
  return text;
}

Result<std::string, std::string> write_launcher_settings(const ConfigCommand& config) {
  std::error_code error;
  // symlink_status looks at the path itself, so a link whose target is gone also counts as
  // existing and needs --force.
  if (!config.force &&
      std::filesystem::exists(std::filesystem::symlink_status(config.out, error))) {
    return fail(config.out.string() +
                " exists already; config writes every setting anew and would drop what it holds "
                "beyond the options given: write it elsewhere, or pass --force to replace it");
  }
  const auto public_key = configured_public_key(config);
  if (!public_key) return fail(public_key.error());
  const auto text = launcher_settings_text(
      config, encode_hex(public_key.value().data(), public_key.value().size()));
  if (!text) return fail(text.error());
  // The result of this second parse feeds the summary below, which needs the derived addresses and
  // not just the options.
  const auto read = parse_config(text.value(), config.out.parent_path());
  if (!read) return fail("the launcher would refuse these settings: " + read.error().text);
  // Every refusal above returns before this step and so leaves an existing file as it was.
  if (const auto written = platform::replace_file_atomically(config.out, text.value()); !written) {
    return fail("cannot write " + config.out.string() + ": " + system_text(written.error().error));
  }
  std::string summary = "wrote " + config.out.string() + "\n";
  summary += "manifest: " + read->manifest + "\n";
  summary += "game: " + read->game + "\n";
  if (read->baseline > 0) summary += "baseline: " + std::to_string(read->baseline) + "\n";
  summary += "news feed: " + described(read->feed, config.feed.has_value()) + "\n";
  summary += "Unity client manifest: " +
             described(read->unity_manifest, config.unity_manifest.has_value()) + "\n";
  // An address still empty after parsing was neither given nor derived; one of the two is enough
  // for the note.
  if (!read->feed || !read->unity_manifest) {
    summary +=
        "note: an address ending in /updates/live/manifest.json gives the launcher a news feed "
        "and a Unity client address of its own; otherwise name them with --feed and "
        "--unity-manifest\n";
  }
  return summary;
}

}  // namespace quarnel::publish

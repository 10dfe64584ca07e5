/*
 * Turns the text of launcher.json into a checked LauncherConfig, or into the first error met.
 * parse_config takes the manifest address first, because the feed and Unity addresses are derived
 * from it when the document names none. Mistakes in the key, baseline, arguments or program names
 * stop the parse, while a bad feed or Unity address merely leaves that address out. The address
 * and file name rules are plain functions that other code can apply as well.
 */
#include "config/launcher_config.h"

#include "common/json.h"
#include "common/program_file.h"
#include "common/text.h"

namespace quarnel {
namespace {

constexpr std::string_view kUpdatesSegment = "/updates/";

Result<std::array<std::uint8_t, 32>, UpdateError> read_public_key(const Json& root) {
  const auto found = root.find("public_key");
  if (found == root.end() || !found->is_string()) return fail(UpdateError::config("public_key"));
  const auto bytes = decode_hex(found->get_ref<const std::string&>());
  // The size must be exactly 32 before the copy below, which fills a fixed array and checks no
  // bounds.
  if (!bytes || bytes->size() != 32) {
    return fail(UpdateError::config("public_key must be 64 hex digits"));
  }
  std::array<std::uint8_t, 32> key{};
  std::copy(bytes->begin(), bytes->end(), key.begin());
  return key;
}

// An optional address: absent gives the derived one; a wrong value gives none.
std::optional<std::string> optional_address(const Json& root, const char* key,
                                            std::optional<std::string> derived) {
  // Absent and wrong differ on purpose: a wrong value does not fall back to the derived address,
  // so the feature stays off instead of using an address the document did not name.
  const auto found = root.find(key);
  if (found == root.end()) return derived;
  if (found->is_string() && is_accepted_address(found->get_ref<const std::string&>())) {
    return found->get<std::string>();
  }
  return std::nullopt;
}

// A missing "args" means no arguments, but a single element that is not a string refuses the whole
// list.
Result<std::vector<std::string>, UpdateError> read_args(const Json& root) {
  std::vector<std::string> args;
  const auto found = root.find("args");
  if (found == root.end()) return args;
  if (!found->is_array()) return fail(UpdateError::config("args"));
  for (const Json& element : *found) {
    if (!element.is_string()) return fail(UpdateError::config("args"));
    args.push_back(element.get<std::string>());
  }
  return args;
}

}  // namespace

bool is_accepted_address(std::string_view address) {
  if (address.starts_with("https://")) return true;
  if (address.size() <= 16) return false;
  return (address.starts_with("http://127.0.0.1") || address.starts_with("http://localhost")) &&
         (address[16] == ':' || address[16] == '/');
}

bool is_plain_file_name(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  const auto alnum = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  // Together with the loop, which lets no slash, backslash or colon through, this rules out ".."
  // and keeps the name inside the folder it is joined to.
  if (!alnum(name.front())) return false;
  for (const char c : name) {
    if (!alnum(c) && c != '-' && c != '.' && c != '_') return false;
  }
  return true;
}

bool is_plain_exe_name(std::string_view name) {
  return is_plain_file_name(name) && names_a_program(name);
}

std::optional<std::string> derived_feed_address(std::string_view manifest) {
  const std::size_t at = manifest.find(kUpdatesSegment);
  if (at == std::string_view::npos) return std::nullopt;
  return std::string(manifest.substr(0, at)) + "/vormi_launcher_feed.php";
}

std::optional<std::string> derived_unity_manifest(std::string_view manifest) {
  const std::size_t cut = manifest.find_first_of("?#");
  const std::string_view tail = cut == std::string_view::npos ? "" : manifest.substr(cut);
  const std::string_view head = manifest.substr(0, cut);
  const std::size_t at = head.find(kUpdatesSegment);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view rest = head.substr(at + kUpdatesSegment.size());
  const std::size_t slash = rest.find('/');
  // Exactly one non-empty folder may stand between "/updates/" and "manifest.json";
  // "/updates/a/b/manifest.json" gives no address.
  if (slash == 0 || slash == std::string_view::npos || rest.substr(slash + 1) != "manifest.json") {
    return std::nullopt;
  }
  return std::string(head.substr(0, at + kUpdatesSegment.size())) + "unity/manifest.json" +
         std::string(tail);
}

Result<LauncherConfig, UpdateError> parse_config(std::string_view text,
                                                 const std::filesystem::path& folder) {
  auto parsed = parse_json(text);
  if (!parsed) return fail(UpdateError::config("not JSON: " + parsed.error()));
  const Json& root = *parsed;
  // The key must be known to exist before the lookup below, since indexing a const object with a
  // missing key is undefined.
  if (!root.is_object() || !root.contains("manifest")) {
    return fail(UpdateError::config("manifest"));
  }
  const Json& manifest = root["manifest"];
  if (!manifest.is_string() || !is_accepted_address(manifest.get_ref<const std::string&>())) {
    return fail(UpdateError::config("manifest must be an https:// URL"));
  }

  LauncherConfig config;
  config.manifest = manifest.get<std::string>();
  config.folder = folder;

  auto key = read_public_key(root);
  if (!key) return fail(std::move(key).error());
  config.public_key = *key;

  // An absent baseline stays 0; one that json_u64 cannot read is an error.
  if (const auto found = root.find("baseline"); found != root.end()) {
    const auto baseline = json_u64(*found);
    if (!baseline) return fail(UpdateError::config("baseline"));
    config.baseline = *baseline;
  }

  const auto game = root.find("game");
  // A "game" that is not a string counts as absent and gives the default, but a string that breaks
  // the name rule is refused.
  config.game = game != root.end() && game->is_string() ? game->get<std::string>()
                                                        : std::string(kDefaultGame);
  if (!is_plain_file_name(config.game)) {
    return fail(UpdateError::config("game must be a plain file name"));
  }

  auto args = read_args(root);
  if (!args) return fail(std::move(args).error());
  config.args = std::move(*args);

  // Both derivations read config.manifest, so it has to be set by now.
  config.feed = optional_address(root, "feed", derived_feed_address(config.manifest));
  config.unity_manifest =
      optional_address(root, "unity_manifest", derived_unity_manifest(config.manifest));

  config.unity_game = kDefaultUnityGame;
  if (const auto found = root.find("unity_game"); found != root.end()) {
    // Stricter than "game": a wrong type is an error too, and the name must be that of a program.
    if (!found->is_string() || !is_plain_exe_name(found->get_ref<const std::string&>())) {
      return fail(UpdateError::config("unity_game must be a plain .exe file name"));
    }
    config.unity_game = found->get<std::string>();
  }
  return config;
}

}  // namespace quarnel

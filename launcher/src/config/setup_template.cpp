/*
 * Builds a launcher.json from a studio's template and proves it by running it through the
 * launcher's own parser. The order matters: the template's keys and links are checked first, then
 * the manifest address and public key are added, then the finished text is parsed. Last, the
 * parsed result is compared with the template to catch addresses that the parser dropped without
 * an error. Each step returns its own message, and the first failure ends the work.
 */
#include "config/setup_template.h"

#include <array>

#include "common/json.h"
#include "common/text.h"
#include "config/launcher_config.h"
#include "config/launcher_links.h"

namespace quarnel {
namespace {

// Must stay in step with the keys parse_config and read_links look up; a key missing here is
// refused as unknown. The message in check_keys repeats this list.
constexpr std::array<std::string_view, 7> kTemplateKeys{
    "args", "baseline", "feed", "game", "links", "unity_game", "unity_manifest"};
constexpr std::array<std::string_view, 4> kLinkNames{"discord", "site", "wiki", "signup"};

template <std::size_t N>
bool is_one_of(std::string_view word, const std::array<std::string_view, N>& words) {
  for (const std::string_view known : words) {
    if (word == known) return true;
  }
  return false;
}

// Has to run on the bare template: once the build's two keys are added, this check would refuse
// them.
Result<void, std::string> check_keys(const Json& root, std::string_view origin) {
  for (const auto& [key, value] : root.items()) {
    if (key == "manifest") {
      return fail("leave \"manifest\" out: the build writes " + std::string(origin) +
                  "/updates/live/manifest.json from QUARNEL_PUBLISHER_ORIGIN");
    }
    if (key == "public_key") {
      return fail(
          std::string("leave \"public_key\" out: the build writes the key of QUARNEL_PUBLIC_KEY"));
    }
    if (!is_one_of(key, kTemplateKeys)) {
      return fail("unknown key \"" + key +
                  "\": the launcher would ignore it (args, baseline, feed, game, links, "
                  "unity_game, unity_manifest)");
    }
  }
  return {};
}

// The links object as the launcher reads it; an empty address hides its button on purpose.
Result<void, std::string> check_links(const Json& root) {
  const auto links = root.find("links");
  if (links == root.end()) return {};
  if (!links->is_object()) {
    return fail(std::string("\"links\" must be an object; the launcher would ignore it"));
  }
  for (const auto& [name, value] : links->items()) {
    if (!is_one_of(name, kLinkNames)) {
      return fail("unknown link \"" + name +
                  "\": the launcher would ignore it (discord, site, wiki, signup)");
    }
    // The empty string fails passes_link_rule, yet it is allowed here because read_link clears the
    // default on it, so the button is hidden as the studio asked.
    const bool hidden = value.is_string() && value.get_ref<const std::string&>().empty();
    if (!hidden && !(value.is_string() && passes_link_rule(value.get_ref<const std::string&>()))) {
      return fail("the link \"" + name +
                  "\" must be an https:// address of at most 300 ASCII characters without "
                  "blanks, or \"\" to hide its button; the launcher would hide it");
    }
  }
  return {};
}

// An address the template names that the launcher's reader dropped.
Result<void, std::string> check_kept(const Json& root, const char* key,
                                     const std::optional<std::string>& read, const char* loss) {
  const auto found = root.find(key);
  // Compares what the template says with what the parser kept. An absent key passes, since a
  // derived address is no loss; a present one passes if it came through unchanged. A rejected
  // "feed" reads as nothing, differs from the template's text and is reported with `loss` as the
  // consequence.
  if (found == root.end() || (found->is_string() && read == found->get<std::string>())) return {};
  return fail("\"" + std::string(key) +
              "\" must be an https:// address (plain http only to 127.0.0.1 or localhost); the "
              "launcher would ignore it and " +
              loss);
}

// The built-in document's layout: one blank of indentation and CR LF line ends. JSON strings
// hold no raw line break, so every line feed of the dump ends a line.
std::string crlf_document(const Json& document) {
  std::string text;
  // A line feed inside a string is dumped as a backslash and "n", so this loop leaves it alone.
  for (const char c : document.dump(1)) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text + "\r\n";
}

}  // namespace

Result<std::string, std::string> setup_config_from_template(std::string_view template_text,
                                                            std::string_view origin,
                                                            std::string_view public_key_hex) {
  auto parsed = parse_json(template_text);
  if (!parsed) return fail("not JSON: " + parsed.error());
  Json document = std::move(parsed).value();
  if (!document.is_object()) return fail(std::string("the template must be a JSON object"));
  if (auto keys = check_keys(document, origin); !keys) return fail(keys.error());
  if (auto links = check_links(document); !links) return fail(links.error());

  // The document holds neither key at this point, so these assignments add them and overwrite
  // nothing.
  document["manifest"] = std::string(origin) + "/updates/live/manifest.json";
  document["public_key"] = ascii_lower(public_key_hex);
  std::string text = crlf_document(document);
  // Parses the very text that is returned, so the result is known to be accepted. The folder is
  // merely stored in the configuration and plays no part in the checks, so "." will do.
  const auto read = parse_config(text, ".");
  if (!read) return fail("the launcher refuses it: " + read.error().text);
  // parse_config does not fail on a bad feed or Unity address, so success alone does not show that
  // they were kept.
  if (auto kept = check_kept(document, "feed", read->feed, "show no news"); !kept) {
    return fail(kept.error());
  }
  if (auto kept =
          check_kept(document, "unity_manifest", read->unity_manifest, "offer no Unity client");
      !kept) {
    return fail(kept.error());
  }
  return text;
}

}  // namespace quarnel

/*
 * Works out the link buttons' addresses in two layers: defaults made from the manifest's host,
 * then whatever the "links" object of launcher.json says. An unreadable file, bad JSON or a
 * missing object leaves the defaults standing.
 */
#include "config/launcher_links.h"

#include "common/json.h"
#include "config/config_file.h"
#include "config/launcher_config.h"

namespace quarnel {
namespace {

LauncherLinks default_links(std::string_view manifest) {
  constexpr std::string_view kHttps = "https://";
  if (!manifest.starts_with(kHttps)) return {};
  const std::string_view rest = manifest.substr(kHttps.size());
  const std::string_view host = rest.substr(0, rest.find('/'));
  if (host.empty()) return {};
  const std::string root = std::string(kHttps) + std::string(host);
  return {std::nullopt, root + "/", root + "/wiki", root + "/register"};
}

void read_link(const Json& links, const char* key, std::optional<std::string>& link) {
  const auto found = links.find(key);
  // An absent key keeps the default. Any value that fails the rule, the empty string included,
  // clears it, which is how a document hides a button.
  if (found == links.end()) return;
  if (found->is_string() && passes_link_rule(found->get_ref<const std::string&>())) {
    link = found->get<std::string>();
  } else {
    link.reset();
  }
}

}  // namespace

bool passes_link_rule(std::string_view link) {
  if (link.size() > 300 || !is_accepted_address(link)) return false;
  for (const char ch : link) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and spoil the
    // comparisons.
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80 || c <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

LauncherLinks read_links(const std::filesystem::path& folder, std::string_view manifest) {
  LauncherLinks links = default_links(manifest);
  const auto text = read_config_file(folder);
  if (!text) return links;
  const auto root = parse_json(*text);
  if (!root || !root->is_object()) return links;
  const auto found = root->find("links");
  if (found == root->end() || !found->is_object()) return links;
  read_link(*found, "discord", links.discord);
  read_link(*found, "site", links.site);
  read_link(*found, "wiki", links.wiki);
  read_link(*found, "signup", links.signup);
  return links;
}

}  // namespace quarnel

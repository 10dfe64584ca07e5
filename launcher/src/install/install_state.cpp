/*
 * Turns an InstallState's two numbers into JSON text and back, and loads or replaces that text in
 * the data folder; a file that can't be read ends in the same empty state as text that doesn't
 * parse.
 */
#include "install/install_state.h"

#include "common/file_text.h"
#include "common/json.h"
#include "install/write_text_atomic.h"

namespace quarnel {
namespace {

// A bad value under one key leaves the other key's number usable.
std::optional<std::uint64_t> unsigned_member(const Json& root, const char* key) {
  const auto found = root.find(key);
  if (found == root.end()) return std::nullopt;
  return json_u64(*found);
}

}  // namespace

InstallState parse_install_state(std::string_view text) {
  const auto root = parse_json(text);
  if (!root || !root->is_object()) return {};
  return InstallState{unsigned_member(*root, "version"), unsigned_member(*root, "package")};
}

InstallState read_install_state(const DataFolder& data) {
  const auto text = read_file_text(data.state());
  if (!text) return {};
  return parse_install_state(*text);
}

std::string install_state_json(std::uint64_t version, std::optional<std::uint64_t> package) {
  Json root = Json::object();
  // The key is written even without a package; its null reads back as absent.
  root["package"] = package ? Json(*package) : Json(nullptr);
  root["version"] = version;
  return dump_compact(root);
}

Result<void, UpdateError> write_install_state(const DataFolder& data, std::uint64_t version,
                                              std::optional<std::uint64_t> package) {
  return write_text_atomic(data.state(), install_state_json(version, package));
}

}  // namespace quarnel

/*
 * Converts a list of owned paths to JSON text and back, and loads or replaces that text in the
 * data folder. An unreadable file and a malformed one both give an empty list, so remove_unlisted
 * then finds nothing to delete.
 */
#include "install/owned_list.h"

#include "common/file_text.h"
#include "common/json.h"
#include "install/write_text_atomic.h"

namespace quarnel {

std::vector<std::string> parse_owned(std::string_view text) {
  std::vector<std::string> paths;
  const auto root = parse_json(text);
  if (!root || !root->is_object()) return paths;
  const auto files = root->find("files");
  if (files == root->end() || !files->is_array()) return paths;
  for (const Json& element : *files) {
    // Skips only the mistyped element: ["a", 5, "b"] gives a and b.
    if (element.is_string()) paths.push_back(element.get<std::string>());
  }
  return paths;
}

std::vector<std::string> read_owned(const DataFolder& data) {
  const auto text = read_file_text(data.owned());
  if (!text) return {};
  return parse_owned(*text);
}

std::string owned_json(const std::vector<std::string>& paths) {
  Json root = Json::object();
  root["files"] = paths;
  return dump_compact(root);
}

Result<void, UpdateError> write_owned(const DataFolder& data,
                                      const std::vector<std::string>& paths) {
  return write_text_atomic(data.owned(), owned_json(paths));
}

}  // namespace quarnel

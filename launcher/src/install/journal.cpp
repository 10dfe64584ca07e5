/*
 * Converts journal entries to JSON text and back, and loads or replaces that text in the data
 * folder. Reading is lenient inside the text but keeps the order of the entries, because the undo
 * walks them from last to first.
 */
#include "install/journal.h"

#include "common/file_text.h"
#include "common/json.h"
#include "install/write_text_atomic.h"

namespace quarnel {
namespace {

std::string string_member(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return {};
  return found->get<std::string>();
}

JournalEntry read_entry(const Json& element) {
  JournalEntry entry;
  // An element that is not an object still yields an entry, with an empty path and had_old false.
  if (!element.is_object()) return entry;
  entry.path = string_member(element, "path");
  entry.sha = string_member(element, "sha");
  const auto had_old = element.find("had_old");
  // The type is tested before get<bool>(), which would throw on a value of another type.
  entry.had_old = had_old != element.end() && had_old->is_boolean() && had_old->get<bool>();
  return entry;
}

}  // namespace

std::vector<JournalEntry> parse_journal(std::string_view text) {
  std::vector<JournalEntry> entries;
  const auto root = parse_json(text);
  if (!root || !root->is_object()) return entries;
  const auto files = root->find("files");
  if (files == root->end() || !files->is_array()) return entries;
  for (const Json& element : *files) entries.push_back(read_entry(element));
  return entries;
}

std::optional<std::vector<JournalEntry>> read_journal(const DataFolder& data) {
  const auto text = read_file_text(data.journal());
  // Not the same as an empty list: recover_interrupted returns at once for nothing, but goes on to
  // delete the journal when the list is empty.
  if (!text) return std::nullopt;
  return parse_journal(*text);
}

std::string journal_json(const std::vector<JournalEntry>& entries) {
  Json files = Json::array();
  for (const JournalEntry& entry : entries) {
    files.push_back(Json{{"had_old", entry.had_old}, {"path", entry.path}, {"sha", entry.sha}});
  }
  Json root = Json::object();
  root["files"] = std::move(files);
  return dump_compact(root);
}

Result<void, UpdateError> write_journal(const DataFolder& data,
                                        const std::vector<JournalEntry>& entries) {
  return write_text_atomic(data.journal(), journal_json(entries));
}

}  // namespace quarnel

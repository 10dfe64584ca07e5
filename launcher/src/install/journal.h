#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"
#include "common/update_error.h"
#include "config/data_folder.h"

namespace quarnel {

// One file about to be moved into place, as recorded in journal.json before anything moves.
struct JournalEntry {
  bool had_old = false;  // something stood at the path and is set aside in the backup folder
  std::string path;      // relative to the client's folder
  std::string sha;       // SHA-256 of the new file, also its name in the stage folder

  bool operator==(const JournalEntry&) const = default;
};

// The entries of a journal text. Text that is not JSON, not an object or without a "files"
// array has no entries; a missing or mistyped key gives the empty text or false. The paths are
// as read: they must pass the layout's path rule before they are used.
std::vector<JournalEntry> parse_journal(std::string_view text);
// Nothing when journal.json does not exist or cannot be read.
std::optional<std::vector<JournalEntry>> read_journal(const DataFolder& data);

// {"files":[{"had_old":...,"path":...,"sha":...},...]}
std::string journal_json(const std::vector<JournalEntry>& entries);
// Replaces journal.json; the text is on the disk before this returns.
Result<void, UpdateError> write_journal(const DataFolder& data,
                                        const std::vector<JournalEntry>& entries);

}  // namespace quarnel

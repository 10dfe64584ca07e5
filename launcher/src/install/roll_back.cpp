#include "install/roll_back.h"

#include "common/text.h"
#include "config/data_folder.h"
#include "install/folder_entry.h"
#include "platform/files/file_moves.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

// Moves a new file back into the stage folder under its SHA-256, so that the next run finds
// the verified download again. False when it could not be done.
bool return_to_stage(const fs::path& target, const fs::path& stage, const std::string& sha) {
  if (!is_sha256_text(sha)) return false;
  std::error_code error;
  fs::create_directories(stage, error);
  if (error) return false;
  const fs::path staged = stage / sha;
  if (anything_at(staged) && platform::delete_path(staged)) return false;
  return !platform::move_path(target, staged);
}

// Puts one entry back; the text of what failed, if anything did.
std::optional<std::string> undo_entry(const fs::path& folder, const DataFolder& data,
                                      const JournalEntry& entry) {
  const fs::path target = folder / entry.path;
  const fs::path saved = data.backup() / entry.path;
  // An old file that was never set aside still stands at its path.
  if (entry.had_old && !anything_at(saved)) return std::nullopt;
  if (anything_at(target) && !return_to_stage(target, data.stage(), entry.sha)) {
    if (const std::error_code error = platform::delete_path(target)) {
      return path_failure(entry.path, error);
    }
  }
  if (entry.had_old) {
    if (const std::error_code error = platform::move_path(saved, target)) {
      return path_failure(entry.path, error);
    }
  }
  return std::nullopt;
}

}  // namespace

Result<void, std::string> roll_back(const ClientTarget& client,
                                    std::span<const JournalEntry> entries) {
  const DataFolder data(client.folder);
  std::string failures;
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (auto failure = undo_entry(client.folder, data, *entry)) {
      if (!failures.empty()) failures += "; ";
      failures += *failure;
    }
  }
  if (!failures.empty()) return fail(std::move(failures));
  return {};
}

}  // namespace quarnel

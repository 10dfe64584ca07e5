#include "install/recover_interrupted.h"

#include <algorithm>

#include "config/data_folder.h"
#include "install/journal.h"
#include "install/layout_rule.h"
#include "install/roll_back.h"
#include "platform/files/file_moves.h"

namespace quarnel {

Result<void, UpdateError> recover_interrupted(const ClientTarget& client) {
  const DataFolder data(client.folder);
  auto journal = read_journal(data);
  if (!journal) return {};
  // A damaged journal must never make the launcher touch anything outside the client's folder.
  std::erase_if(*journal, [&](const JournalEntry& entry) {
    return !passes_layout_rule(client.layout, entry.path);
  });
  auto undone = roll_back(client, *journal);
  if (!undone) return fail(UpdateError::rollback_failed(std::move(undone).error()));
  static_cast<void>(platform::delete_path(data.journal()));
  return {};
}

}  // namespace quarnel

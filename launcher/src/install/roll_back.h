#pragma once

#include <span>
#include <string>

#include "common/result.h"
#include "config/client_target.h"
#include "install/journal.h"

namespace quarnel {

// Undoes the moves of a swap, last entry first: a new file found at a path goes back to the
// stage folder under its SHA-256 (or is deleted when that is impossible or the SHA-256 is
// malformed), and the old file set aside in the backup folder returns to its path. Entries the
// swap never came to are passed over. The paths must already have passed the layout's rule.
// On failure the message lists every entry that could not be put back, as "path: reason"
// joined by "; ", in the order met.
Result<void, std::string> roll_back(const ClientTarget& client,
                                    std::span<const JournalEntry> entries);

}  // namespace quarnel

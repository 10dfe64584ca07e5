#pragma once

#include <string_view>

namespace quarnel {

// The install engine's files and work folders inside a client's data folder.
inline constexpr std::string_view kStateFileName = "state.json";
inline constexpr std::string_view kOwnedFileName = "owned.json";
inline constexpr std::string_view kHashCacheFileName = "hashcache.txt";
inline constexpr std::string_view kJournalFileName = "journal.json";
// Held locked by the update run that works on the folder, so that two never overlap.
inline constexpr std::string_view kLockFileName = "update.lock";
// Verified downloads named by their SHA-256, partial downloads and pieces.
inline constexpr std::string_view kStageFolderName = "stage";
// The previous files set aside during one swap.
inline constexpr std::string_view kBackupFolderName = "backup";

}  // namespace quarnel

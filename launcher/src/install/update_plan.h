#pragma once

#include <filesystem>
#include <optional>
#include <stop_token>
#include <vector>

#include "common/result.h"
#include "common/update_error.h"
#include "config/client_target.h"
#include "install/hash_cache.h"
#include "install/piece_hashes.h"
#include "manifest/native_list.h"

namespace quarnel {

// What a run learned of the installed files, for the hash cache and the piece-hash store: the
// SHA-256 of each file it hashed, with the stamp the file had, by path; and the piece hashes of
// the split files it read, by their content's hash, so that the download need not read them
// again.
struct LearnedHashes {
  HashCache files;
  PieceHashStore pieces;
};

// What a run has to download: the game files that differ, in list order, and the launcher
// program when the running one and any staged one differ from the list; and what the check
// learned on the way.
struct UpdatePlan {
  std::vector<FileEntry> game_files;
  std::optional<FileEntry> launcher;
  LearnedHashes learned;

  std::vector<FileEntry> download_list() const;
  std::uint64_t total_bytes() const;
};

// Compares the installed files with the list, trusting the cache for files whose size and
// last-write time are unchanged; every file it had to hash is in the plan's learned files. A file
// the list splits into pieces is hashed in those pieces too, in the same read, and when it
// differs from the list they are in the learned pieces by its content's hash. A stop request
// ends it between two files with stopped_update().
Result<UpdatePlan, UpdateError> plan_update(const ClientTarget& client,
                                            const std::filesystem::path& launcher_program,
                                            const NativePayload& native, bool launcher_only,
                                            const HashCache& cache, std::stop_token stop = {});

}  // namespace quarnel

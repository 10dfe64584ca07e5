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

// What a run has to download: the game files that differ, in list order, and the launcher
// program when the running one and any staged one differ from the list.
struct UpdatePlan {
  std::vector<FileEntry> game_files;
  std::optional<FileEntry> launcher;

  std::vector<FileEntry> download_list() const;
  std::uint64_t total_bytes() const;
};

// What the plan learns of the installed files: the hash cache, and the piece hashes of the
// split files it had to read, so that the download need not read them again.
struct PlanMemory {
  HashCache& cache;
  PieceHashStore& pieces;
};

// Compares the installed files with the list, trusting the cache for files whose size and
// last-write time are unchanged and entering every new hash into it. A file the list splits
// into pieces is hashed in those pieces too, in the same read, and when it differs from the
// list they are entered in the store by its content's hash. A stop request ends it between two
// files with stopped_update(); the hashes made so far stay in the memory.
Result<UpdatePlan, UpdateError> plan_update(const ClientTarget& client,
                                            const std::filesystem::path& launcher_program,
                                            const NativePayload& native, bool launcher_only,
                                            PlanMemory memory, std::stop_token stop = {});

}  // namespace quarnel

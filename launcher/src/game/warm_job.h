#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/job.h"
#include "config/client_target.h"

namespace quarnel {

// The files the warm job reads: the game program, then the client folder's own .pack files in
// byte order of their names.
std::vector<std::filesystem::path> warm_file_list(const ClientTarget& client);

// Reads the files through one 4 MiB buffer and throws the data away, so the game finds them in
// the system's cache. Stops when `cancel` is set or after 4294967295 bytes. Returns the bytes read.
std::uint64_t run_warm_job(const ClientTarget& client, const std::atomic<bool>& cancel);

// Runs the warm job as a job of its own; every failure is silent. Without a thread the warm step
// is skipped (it is only a head start for the game) and the Job has no thread.
Job start_warm_job(ClientTarget client, std::shared_ptr<std::atomic<bool>> cancel,
                   const JobStarter& start = start_job);

}  // namespace quarnel

#pragma once

#include <filesystem>
#include <optional>

#include "config/client_target.h"
#include "install/update_transaction.h"

namespace quarnel {

// The update run for the chosen client; a Config error when it has no target. After a successful
// Unity run a silent launcher-only run on the main client keeps the launcher itself current; its
// result is dropped.
Result<UpdateOutcome, UpdateError> update_for_client(const ClientTargets& targets,
                                                     const std::filesystem::path& launcher_program,
                                                     const UpdateOptions& options,
                                                     Transport& transport,
                                                     const ProgressReceiver& progress);

// The package number recorded by the last successful run in a client folder.
std::optional<std::uint64_t> installed_package(const std::filesystem::path& client_folder);

}  // namespace quarnel

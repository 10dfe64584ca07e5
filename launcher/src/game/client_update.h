#pragma once

#include <filesystem>
#include <optional>

#include "config/client_target.h"
#include "config/launcher_config.h"
#include "install/update_transaction.h"

namespace quarnel {

// The update run for one client. After a successful Unity run a silent launcher-only run on the
// main configuration keeps the launcher itself current; its result is dropped.
Result<UpdateOutcome, UpdateError> update_for_client(
    const LauncherConfig& config, ClientKind client, const std::filesystem::path& launcher_program,
    const UpdateOptions& options, Transport& transport, const ProgressReceiver& progress);

// Whether the Unity client's program is installed in the game folder's "unity" folder.
bool unity_client_installed(const LauncherConfig& config);

// The package number recorded by the last successful run in a client folder.
std::optional<std::uint64_t> installed_package(const std::filesystem::path& client_folder);

}  // namespace quarnel

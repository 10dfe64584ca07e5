#pragma once

#include <memory>

#include "common/channel.h"
#include "config/launcher_config.h"
#include "manifest/fetch_manifest.h"
#include "setup/folder_check.h"

namespace quarnel {

// Fetches and verifies the configuration's manifest and adds up the sizes of its listed files:
// SizeDone (without a total when there is no native list) or the UpdateError.
SizeResult check_install_size(const LauncherConfig& config, const FetchFn& fetch);

// Runs check_install_size on a thread of its own, which sends exactly one result.
void start_size_check(LauncherConfig config, FetchFn fetch,
                      std::shared_ptr<Channel<SizeResult>> reply);

}  // namespace quarnel

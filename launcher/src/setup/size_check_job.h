#pragma once

#include <memory>

#include "common/channel.h"
#include "common/job.h"
#include "config/launcher_config.h"
#include "manifest/fetch_manifest.h"
#include "setup/folder_check.h"

namespace quarnel {

// Fetches and verifies the configuration's manifest and adds up the sizes of its listed files:
// SizeDone (without a total when there is no native list) or the UpdateError.
SizeResult check_install_size(const LauncherConfig& config, const FetchFn& fetch);

// Runs check_install_size as a job of its own, which sends exactly one result. Without a thread
// the result is at once a Disk error that names the reason, and the Job has no thread.
Job start_size_check(LauncherConfig config, FetchFn fetch,
                     std::shared_ptr<Channel<SizeResult>> reply,
                     const JobStarter& start = start_job);

}  // namespace quarnel

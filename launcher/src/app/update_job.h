#pragma once

#include <filesystem>
#include <memory>

#include "app/job_event.h"
#include "app/job_thread.h"
#include "common/channel.h"
#include "common/kinds.h"
#include "config/launcher_config.h"
#include "install/update_transaction.h"
#include "net/transport.h"

namespace quarnel {

// Everything one update run of the window is given; a copy goes to the run's thread.
struct UpdateJob {
  LauncherConfig config;
  ClientKind client = ClientKind::main;
  std::filesystem::path program_path;
  UpdateOptions options;
};

// Runs update_for_client, sending every progress message as Progress at once and the result as
// Finished at the end.
void run_update_job(const UpdateJob& job, Transport& transport, Channel<JobEvent>& sender);

// Runs the update job on a thread of its own. Without a thread the run fails at once with a Disk
// error that names the reason, so the window leaves Busy.
void start_update_job(UpdateJob job, std::shared_ptr<Transport> transport,
                      std::shared_ptr<Channel<JobEvent>> sender, const ThreadStarter& start_thread);

}  // namespace quarnel

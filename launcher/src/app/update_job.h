#pragma once

#include <filesystem>
#include <memory>

#include "app/job_event.h"
#include "common/channel.h"
#include "common/job.h"
#include "config/client_target.h"
#include "install/update_transaction.h"
#include "net/transport.h"

namespace quarnel {

// Everything one update run of the window is given; a copy goes to the run's thread.
struct UpdateJob {
  ClientTargets targets;
  std::filesystem::path program_path;
  UpdateOptions options;
};

// Runs update_for_client, sending every progress message as Progress at once and the result as
// Finished at the end. A stop request ends the run early (see run_update).
void run_update_job(const UpdateJob& job, Transport& transport, Channel<JobEvent>& sender,
                    std::stop_token stop = {});

// Runs the update job as a job of its own, which the caller may stop and join. Without a thread
// the run fails at once with a Disk error that names the reason, so the window leaves Busy, and
// the Job has no thread.
Job start_update_job(UpdateJob job, std::shared_ptr<Transport> transport,
                     std::shared_ptr<Channel<JobEvent>> sender, const JobStarter& start);

}  // namespace quarnel

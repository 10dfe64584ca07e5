/*
 * Runs a client update as a job and turns its progress and result into events on a channel.
 * Finished is the last event of a run and is also sent when no thread could be started.
 */
#include "app/update_job.h"

#include "game/client_update.h"

namespace quarnel {

void run_update_job(const UpdateJob& job, Transport& transport, Channel<JobEvent>& sender,
                    std::stop_token stop) {
  const ProgressReceiver forward = [&sender](const UpdateProgress& message) {
    sender.send(job_event::Progress{message});
  };
  // The job is const, so the stop token goes into a copy of its options.
  UpdateOptions options = job.options;
  options.stop = std::move(stop);
  auto result = update_for_client(job.targets, job.program_path, options, transport, forward);
  sender.send(job_event::Finished{std::move(result)});
}

Job start_update_job(UpdateJob job, std::shared_ptr<Transport> transport,
                     std::shared_ptr<Channel<JobEvent>> sender, const JobStarter& start) {
  // The job holds its own share of the sender, copied because the failure handler still needs it.
  // That handler borrows the sender by reference, so it must not run after this call returns.
  return start_job_or(
      start,
      [job = std::move(job), transport, sender](std::stop_token stop) {
        run_update_job(job, *transport, *sender, std::move(stop));
      },
      [&sender](const std::string& reason) {
        sender->send(job_event::Finished{fail(UpdateError::disk("start the update: " + reason))});
      });
}

}  // namespace quarnel

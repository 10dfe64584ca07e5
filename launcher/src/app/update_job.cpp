#include "app/update_job.h"

#include "game/client_update.h"

namespace quarnel {

void run_update_job(const UpdateJob& job, Transport& transport, Channel<JobEvent>& sender) {
  const ProgressReceiver forward = [&sender](const UpdateProgress& message) {
    sender.send(job_event::Progress{message});
  };
  auto result =
      update_for_client(job.config, job.client, job.program_path, job.options, transport, forward);
  sender.send(job_event::Finished{std::move(result)});
}

void start_update_job(UpdateJob job, std::shared_ptr<Transport> transport,
                      std::shared_ptr<Channel<JobEvent>> sender,
                      const ThreadStarter& start_thread) {
  const auto started = start_thread(
      [job = std::move(job), transport, sender] { run_update_job(job, *transport, *sender); });
  if (!started) {
    sender->send(
        job_event::Finished{fail(UpdateError::disk("start the update: " + started.error()))});
  }
}

}  // namespace quarnel

#pragma once

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>

#include "common/result.h"

namespace quarnel {

// What a job runs: it watches the token and ends early once a stop is requested.
using JobWork = std::function<void(std::stop_token)>;

// One job on a thread of its own. The owner says what becomes of it: join() waits for its end,
// abandon() lets it run on alone. A job dropped without either is abandoned too; nothing ever
// waits for a job unless its owner asked to. A default Job has no thread.
class [[nodiscard]] Job {
 public:
  Job() = default;
  Job(std::thread thread, std::stop_source stop);
  Job(Job&& other) noexcept = default;
  Job& operator=(Job&& other) noexcept;
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;
  ~Job() { abandon(); }

  // Asks the work to end; it sees the request through its token.
  void request_stop() { stop_.request_stop(); }
  // Waits until the work has ended.
  void join();
  // Lets the work run on without an owner; a stop can no longer be asked of it through this.
  void abandon();
  bool has_thread() const { return thread_.joinable(); }

 private:
  std::thread thread_;
  std::stop_source stop_;
};

// Starts `work` on a thread of its own with a fresh stop token. The error is the system's text
// when no thread could be made; `work` has then not run and never will.
Result<Job, std::string> start_job(JobWork work);

// How a job is started: start_job, or a stand-in in tests.
using JobStarter = std::function<Result<Job, std::string>(JobWork)>;

// Starts `work` with `start`; when no thread can be made, `unstarted` gets the system's text
// instead (to send the answer the job would have sent) and the Job has no thread.
Job start_job_or(const JobStarter& start, JobWork work,
                 const std::function<void(const std::string& reason)>& unstarted);

// Waits for `pause` or until a stop is requested, whichever comes first; true when stopped.
bool wait_unless_stopped(std::stop_token stop, std::chrono::milliseconds pause);

}  // namespace quarnel

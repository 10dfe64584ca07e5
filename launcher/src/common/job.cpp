/*
 * Runs work on threads that a Job owns and can ask to stop. start_job ties a new thread to a fresh
 * stop source, and start_job_or turns a failed start into a callback and an empty Job. Work that
 * must pause can use wait_unless_stopped with its token, so a stop request cuts the pause short.
 */
#include "common/job.h"

#include <condition_variable>
#include <mutex>
#include <system_error>

namespace quarnel {

Job::Job(std::thread thread, std::stop_source stop)
    : thread_(std::move(thread)), stop_(std::move(stop)) {}

Job& Job::operator=(Job&& other) noexcept {
  if (this != &other) {
    // Assigning over a joinable std::thread would terminate the program, so the old thread is
    // detached first; its work gets no stop request.
    abandon();
    thread_ = std::move(other.thread_);
    stop_ = std::move(other.stop_);
  }
  return *this;
}

void Job::join() {
  if (thread_.joinable()) thread_.join();
}

void Job::abandon() {
  if (thread_.joinable()) thread_.detach();
  // A source without stop state: a later request_stop() does nothing.
  stop_ = std::stop_source(std::nostopstate);
}

Result<Job, std::string> start_job(JobWork work) {
  std::stop_source stop;
  try {
    // The lambda owns both the work and its token, so a detached thread needs nothing from this
    // frame or from the Job.
    std::thread thread([work = std::move(work), token = stop.get_token()] { work(token); });
    return Job(std::move(thread), std::move(stop));
  } catch (const std::system_error& error) {
    return fail(error.code().message());
  }
}

Job start_job_or(const JobStarter& start, JobWork work,
                 const std::function<void(const std::string& reason)>& unstarted) {
  auto started = start(std::move(work));
  if (started) return std::move(*started);
  unstarted(started.error());
  return {};
}

bool wait_unless_stopped(std::stop_token stop, std::chrono::milliseconds pause) {
  std::mutex mutex;
  std::condition_variable_any woken;
  std::unique_lock lock(mutex);
  // Nothing notifies: only the stop request or the end of the pause wakes the wait.
  woken.wait_for(lock, stop, pause, [] { return false; });
  // The predicate is constantly false, and so is the result of wait_for; the token has to be asked
  // instead.
  return stop.stop_requested();
}

}  // namespace quarnel

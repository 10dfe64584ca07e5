/*
 * Runs work on a detached thread and returns the system's message when the thread cannot start.
 */
#include "app/job_thread.h"

#include <system_error>
#include <thread>

namespace quarnel {

Result<void, std::string> start_detached_thread(std::function<void()> work) {
  try {
    std::thread(std::move(work)).detach();
  } catch (const std::system_error& error) {
    return fail(error.code().message());
  }
  return {};
}

}  // namespace quarnel

/*
 * Repeats a file operation while another program holds the file, growing the pause between tries
 * and cutting it to the time left. Time and waiting come in through the RetryClock, so the loop
 * itself never touches a real clock.
 */
#include "platform/files/held_file_retry.h"

#include <algorithm>

#include "common/job.h"

namespace quarnel::platform {

RetryClock system_retry_clock() {
  return RetryClock{[] { return std::chrono::steady_clock::now(); },
                    [](std::stop_token stop, std::chrono::milliseconds pause) {
                      return wait_unless_stopped(stop, pause);
                    }};
}

std::chrono::milliseconds held_file_pause(std::uint32_t failed_tries) {
  constexpr std::chrono::milliseconds kFirst{20};
  constexpr std::chrono::milliseconds kLongest{1000};
  // One failed try gives 20 ms, six give 640 ms, and seven give 1280 ms, cut to 1000. Capping the
  // doublings at 10 keeps the shift within 32 bits however many tries fail.
  const std::uint32_t doublings = std::min<std::uint32_t>(failed_tries - 1, 10);
  return std::min(kFirst * (1u << doublings), kLongest);
}

RetryResult retry_while_held(const std::function<FileTry()>& attempt,
                             std::chrono::steady_clock::time_point deadline, std::stop_token stop,
                             const RetryClock& clock, const HeldFileWaiting& waiting) {
  RetryResult result;
  for (;;) {
    // The try comes before the look at the clock, so even a deadline already past gets one.
    const FileTry answer = attempt();
    ++result.tries;
    result.error = answer.error;
    result.held = answer.held && answer.error;
    if (!answer.error || !answer.held) return result;
    const auto now = clock.now();
    if (now >= deadline) return result;
    if (waiting) waiting(result.tries);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    // The last pause ends at the deadline, so the final try comes right at it.
    const auto pause =
        std::max(std::chrono::milliseconds(1), std::min(held_file_pause(result.tries), left));
    if (clock.pause(stop, pause)) {
      result.stopped = true;
      return result;
    }
  }
}

}  // namespace quarnel::platform

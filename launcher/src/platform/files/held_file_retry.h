#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <system_error>

namespace quarnel::platform {

// How long a file that another program holds is waited for. A virus scanner lets go of a file
// it has just seen within a second or two; ten seconds also cover the scan of a large file or a
// game that is still closing, yet a file still held then is one the player must let go of, and
// telling them beats a status line that stands still.
inline constexpr std::chrono::milliseconds kHeldFileWait{10'000};

// The system's answer to one try of a file operation.
struct FileTry {
  std::error_code error;  // empty on success
  bool held = false;      // the error says another program holds the file for now
};

// The clock and the pause of the retry; tests put their own.
struct RetryClock {
  std::function<std::chrono::steady_clock::time_point()> now;
  // Waits `pause` unless a stop is requested first; true when stopped.
  std::function<bool(std::stop_token, std::chrono::milliseconds)> pause;
};

// The steady clock and a pause that a stop request ends.
RetryClock system_retry_clock();

// Told before each pause, with the number of tries that failed so far (1 before the first).
using HeldFileWaiting = std::function<void(std::uint32_t failed_tries)>;

struct RetryResult {
  std::error_code error;    // the last try's error; empty when a try succeeded
  std::uint32_t tries = 0;  // how many tries were made
  bool held = false;        // the last try found the file held by another program
  bool stopped = false;     // a stop request ended the wait
};

// Tries `attempt` until it succeeds or fails for another reason than a hold. A held file is
// tried again after pauses that grow from 20 ms to at most 1 s, until `deadline`: the try that
// the deadline finds is the last, and there is always at least one. A stop request ends the wait
// with the last error.
RetryResult retry_while_held(const std::function<FileTry()>& attempt,
                             std::chrono::steady_clock::time_point deadline, std::stop_token stop,
                             const RetryClock& clock, const HeldFileWaiting& waiting = {});

// The pause after `failed_tries` failed tries (1 and up): 20 ms doubled each time, at most 1 s.
std::chrono::milliseconds held_file_pause(std::uint32_t failed_tries);

}  // namespace quarnel::platform

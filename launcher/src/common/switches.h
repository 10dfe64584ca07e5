#pragma once

#include <atomic>

namespace quarnel {

// The two process-wide switches. Set only during start-up, before any other thread exists, and
// never cleared; read by the update runs afterwards.
struct ProcessSwitches {
  std::atomic<bool> allow_dev_unity{false};
  std::atomic<bool> verify_all{false};
};

ProcessSwitches& process_switches();

}  // namespace quarnel

#pragma once

#include <cstdint>

namespace quarnel {

struct DownloadOptions {
  std::uint32_t retries = 5;           // attempts after the first
  std::uint64_t retry_delay_ms = 500;  // pause before the second attempt; doubles after that
  std::uint64_t workers = 4;           // most piece threads for one file; 0 means 1
};

// The pause before attempt `attempt` (1 or more): delay × 2^min(attempt − 1, 6), saturating.
std::uint64_t retry_pause_ms(std::uint64_t delay_ms, std::uint32_t attempt);

}  // namespace quarnel

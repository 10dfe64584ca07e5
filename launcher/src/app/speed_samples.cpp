/*
 * Keeps a sliding window of progress samples in which the newest one is always present.
 */
#include "app/speed_samples.h"

#include <algorithm>

namespace quarnel {

void add_speed_sample(std::vector<SpeedSample>& samples, double seconds, std::uint64_t done) {
  if (!samples.empty() && done < samples.back().bytes) samples.clear();
  samples.push_back({seconds, done});
  // The test is strict, so a sample exactly 3.0 seconds old stays.
  std::erase_if(samples, [seconds](const SpeedSample& sample) {
    return seconds - sample.seconds > kSpeedWindowSeconds;
  });
}

}  // namespace quarnel

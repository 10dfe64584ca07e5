/*
 * Works out the progress bar's motion as pure functions: the caller keeps the shown fraction and
 * passes it back each frame.
 */
#include "ui/progress_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quarnel {

float progress_target(std::uint64_t bytes_done, std::uint64_t bytes_total) {
  // An unknown total counts as no progress, which also avoids dividing by zero.
  if (bytes_total == 0) return 0;
  return static_cast<float>(
      std::min(static_cast<double>(bytes_done) / static_cast<double>(bytes_total), 1.0));
}

float smooth_progress(float shown, float target, float dt_seconds) {
  if (std::fabs(target - shown) < 0.0005f) return target;
  const float dt = std::min(dt_seconds, 0.1f);
  return shown + (target - shown) * (1.0f - std::exp(-7.0f * dt));
}

float sweep_left(float bar_left, float bar_width, float segment_width, double seconds) {
  const double turns = 0.9 * seconds;
  const double fraction = turns - std::floor(turns);
  // Half a turn brings the segment to the right end and a whole turn back, slowing at both ends.
  const double travel = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * fraction);
  return bar_left + (bar_width - segment_width) * static_cast<float>(travel);
}

}  // namespace quarnel

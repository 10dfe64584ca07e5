/*
 * Decides how long the event loop sleeps, with pending work going before any requested delay.
 */
#include "window/repaint_rule.h"

#include <algorithm>

namespace quarnel {

std::optional<std::chrono::milliseconds> sleep_before_next_frame(const RepaintState& state) {
  if (state.settle_frames > 0 || state.moving || state.input_queued) {
    return std::chrono::milliseconds{0};
  }
  if (state.requested) {
    // A negative request becomes zero.
    return std::clamp(*state.requested, std::chrono::milliseconds{0}, kLongestSleep);
  }
  return std::nullopt;
}

int settle_frames_after(bool had_input, int settle_frames) {
  if (had_input) return kSettleFrames;
  // Stops at zero, so idle frames leave it there.
  return std::max(settle_frames - 1, 0);
}

}  // namespace quarnel

#pragma once

#include <chrono>
#include <optional>

namespace quarnel {

// Frames drawn right after input, so that hover changes settle without waiting.
inline constexpr int kSettleFrames = 2;
// The longest timed sleep: SDL takes its wait in whole milliseconds as an int. A later repaint
// is simply asked for again when the loop wakes.
inline constexpr std::chrono::milliseconds kLongestSleep{24 * 60 * 60 * 1000};

// What the event loop knows after a frame when it decides how long it may sleep.
struct RepaintState {
  int settle_frames = 0;                               // frames still to draw after the last input
  bool moving = false;                                 // the window follows the pointer
  bool input_queued = false;                           // input kept back for later frames
  std::optional<std::chrono::milliseconds> requested;  // the screens' soonest repaint
};

// How long the loop may sleep before the next frame unless input comes first: until the soonest
// repaint the screens asked for, however far off; nothing means until input.
std::optional<std::chrono::milliseconds> sleep_before_next_frame(const RepaintState& state);

// The settle frames left after a frame that was or was not given input.
int settle_frames_after(bool had_input, int settle_frames);

}  // namespace quarnel

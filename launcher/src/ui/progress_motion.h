#pragma once

#include <cstdint>

namespace quarnel {

// The fraction the progress bar aims at: the bytes done of a known total, capped at 1.
float progress_target(std::uint64_t bytes_done, std::uint64_t bytes_total);

// One frame of the bar's smoothing: the shown fraction moves towards the target by
// 1 - e^(-7 dt) of the distance (dt capped at 0.1 s), and settles on it when closer than 0.0005.
float smooth_progress(float shown, float target, float dt_seconds);

// The left edge of the indeterminate segment, `seconds` after the window opened: it sweeps back
// and forth over the bar once every 1/0.9 seconds.
float sweep_left(float bar_left, float bar_width, float segment_width, double seconds);

}  // namespace quarnel

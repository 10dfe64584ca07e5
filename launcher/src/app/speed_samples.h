#pragma once

#include <cstdint>
#include <vector>

#include "app/app_view.h"

namespace quarnel {

// The speed and time left are taken over this much recent progress.
inline constexpr double kSpeedWindowSeconds = 3.0;

// Adds the byte count `done` at `seconds`. A count below the last one (a new file list or a
// download started over) makes the earlier samples meaningless and clears them; samples more
// than kSpeedWindowSeconds older than the new one are dropped.
void add_speed_sample(std::vector<SpeedSample>& samples, double seconds, std::uint64_t done);

}  // namespace quarnel

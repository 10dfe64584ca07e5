#pragma once

#include "window/rgba_image.h"

namespace quarnel {

// Resamples with a Lanczos filter of radius 3, separably: first the columns into floating point,
// then the rows. The filter widens by the scale when shrinking; weights sum to 1; the results
// are rounded and clamped per channel. An empty source or size gives an empty picture.
RgbaImage resample_lanczos3(const RgbaImage& source, int width, int height);

}  // namespace quarnel

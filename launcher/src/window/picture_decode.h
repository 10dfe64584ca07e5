#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "window/rgba_image.h"

namespace quarnel {

// Decodes a PNG or a JPEG, recognised from its first bytes, to 8-bit RGBA. Anything else, or a
// picture that does not decode, is nothing.
std::optional<RgbaImage> decode_picture(std::span<const std::uint8_t> bytes);

// What an embedded picture becomes when it cannot be decoded: 16 x 16 transparent black.
RgbaImage transparent_picture();

}  // namespace quarnel

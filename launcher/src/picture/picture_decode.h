#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "picture/rgba_image.h"

namespace quarnel {

enum class PictureFormat : std::uint8_t { png, jpeg };

// The format the bytes begin with; nothing for anything but PNG and JPEG.
std::optional<PictureFormat> picture_format(std::string_view bytes);

// A picture's pixels never take more than this: 4096 * 4096 pixels, 64 MiB as RGBA. A small
// document can claim a huge size, and it would be decoded on a job's thread into memory.
inline constexpr std::uint64_t kMaxPicturePixels = 4096ULL * 4096ULL;

// Decodes a PNG or JPEG, recognised from its first bytes, to RGBA. Nothing for another format,
// damaged data or a picture over kMaxPicturePixels.
std::optional<RgbaImage> decode_picture(std::string_view bytes);
std::optional<RgbaImage> decode_picture(std::span<const std::uint8_t> bytes);

// What a built-in picture becomes when it cannot be decoded: 16 x 16 transparent black.
RgbaImage transparent_picture();

}  // namespace quarnel

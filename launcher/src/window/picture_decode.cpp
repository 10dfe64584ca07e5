/*
 * Turns encoded picture bytes into an RGBA image that owns its pixels, using stb_image once the
 * first bytes show a PNG or JPEG.
 */
#include "window/picture_decode.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <climits>

namespace quarnel {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::array<std::uint8_t, 3> kJpegStart = {0xff, 0xd8, 0xff};

template <std::size_t N>
bool starts_with(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& prefix) {
  // The length is tested first, so short or empty input is never read past its end.
  return bytes.size() >= N && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

std::optional<RgbaImage> decode_picture(std::span<const std::uint8_t> bytes) {
  // stb_image can read other formats too; this keeps them out.
  if (!starts_with(bytes, kPngSignature) && !starts_with(bytes, kJpegStart)) return std::nullopt;
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  int width = 0;
  int height = 0;
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds, so a 10 x 5 picture is 200 bytes.
  stbi_uc* decoded = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                           &height, &channels, 4);
  if (decoded == nullptr) return std::nullopt;
  RgbaImage image;
  image.width = width;
  image.height = height;
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  image.pixels.assign(decoded, decoded + size);
  stbi_image_free(decoded);
  return image;
}

RgbaImage transparent_picture() {
  return RgbaImage{16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 0)};
}

}  // namespace quarnel

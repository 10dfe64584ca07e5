/*
 * Turns PNG or JPEG bytes into RGBA pixels through stb_image. The leading bytes settle the format,
 * the header alone gives the size, and only then are the pixels decoded, so the pixel limit is
 * applied before memory is taken for them. A failure at any of these stages ends in an empty
 * optional, without saying which stage it was.
 */
#include "picture/picture_decode.h"

#include <stb_image.h>

#include <climits>
#include <memory>

namespace quarnel {
namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::string_view kJpegStart("\xff\xd8\xff", 3);

const stbi_uc* as_bytes(std::string_view bytes) {
  return reinterpret_cast<const stbi_uc*>(bytes.data());
}

bool fits_the_pixel_limit(std::string_view bytes) {
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(as_bytes(bytes), static_cast<int>(bytes.size()), &width, &height,
                             &channels)) {
    return false;
  }
  // The product is formed in 64 bits because 65536 x 65536 would wrap to 0 in 32 bits and pass;
  // 4096 x 4096 is the largest square accepted.
  return width > 0 && height > 0 &&
         static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <=
             kMaxPicturePixels;
}

}  // namespace

std::optional<PictureFormat> picture_format(std::string_view bytes) {
  if (bytes.starts_with(kPngSignature)) return PictureFormat::png;
  if (bytes.starts_with(kJpegStart)) return PictureFormat::jpeg;
  return std::nullopt;
}

std::optional<RgbaImage> decode_picture(std::string_view bytes) {
  // stb_image takes the length as an int, so this bound must hold before the casts below and in
  // fits_the_pixel_limit.
  if (!picture_format(bytes) || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    return std::nullopt;
  }
  if (!fits_the_pixel_limit(bytes)) return std::nullopt;
  int width = 0, height = 0, channels = 0;
  // The final 4 forces four channels whatever the file holds, which is why the size below
  // multiplies by 4 and not by `channels`. The deleter releases stb_image's buffer on every way
  // out.
  const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(as_bytes(bytes), static_cast<int>(bytes.size()), &width, &height,
                            &channels, 4),
      stbi_image_free);
  if (!pixels || width <= 0 || height <= 0) return std::nullopt;
  RgbaImage image;
  image.width = static_cast<std::uint32_t>(width);
  image.height = static_cast<std::uint32_t>(height);
  const std::size_t size = static_cast<std::size_t>(image.width) * image.height * 4;
  image.pixels.assign(pixels.get(), pixels.get() + size);
  return image;
}

std::optional<RgbaImage> decode_picture(std::span<const std::uint8_t> bytes) {
  return decode_picture(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

RgbaImage transparent_picture() {
  return RgbaImage{16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 0)};
}

}  // namespace quarnel

/*
 * Checks a Lanczos picture scaler and the making of the 52 pixel title icon, using pictures built
 * in memory. Flat colours must come out exact in all four channels, a hard black and white edge
 * must stay sharp and within byte range, and an empty picture or a zero size must give an empty
 * result.
 */
#include "window/lanczos.h"

#include <gtest/gtest.h>

#include "window/textures.h"

namespace quarnel {
namespace {

RgbaImage flat(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b,
               std::uint8_t a) {
  RgbaImage image{width, height, {}};
  for (int i = 0; i < width * height; ++i) image.pixels.insert(image.pixels.end(), {r, g, b, a});
  return image;
}

TEST(Lanczos, FlatColourStaysFlatAtEverySize) {
  const RgbaImage source = flat(128, 128, 201, 37, 255, 180);
  for (auto [width, height] : {std::pair{52, 52}, std::pair{200, 90}, std::pair{1, 1}}) {
    const RgbaImage result = resample_lanczos3(source, width, height);
    ASSERT_EQ(result.width, width);
    ASSERT_EQ(result.height, height);
    ASSERT_EQ(result.pixels.size(), static_cast<std::size_t>(width * height * 4));
    // The whole picture is compared without tolerance, so the weights around border pixels must
    // also add up to one; otherwise the rim would come out darker or lighter.
    EXPECT_EQ(result, flat(width, height, 201, 37, 255, 180));
  }
}

TEST(Lanczos, HalvesKeepTheirColoursAwayFromTheEdgeAndOvershootIsClamped) {
  RgbaImage source = flat(128, 128, 0, 0, 0, 255);
  for (int y = 0; y < 128; ++y) {
    for (int x = 64; x < 128; ++x) {
      for (int c = 0; c < 3; ++c)
        source.pixels[static_cast<std::size_t>((y * 128 + x) * 4 + c)] = 255;
    }
  }
  const RgbaImage result = resample_lanczos3(source, 52, 52);
  const auto at = [&](int x, int y) {
    return result.pixels[static_cast<std::size_t>((y * 52 + x) * 4)];
  };
  // The source edge at column 64 lands at 64 * 52 / 128 = 26. A kernel three output pixels wide on
  // each side cannot reach it from columns 0, 10, 40 or 51, so these must be pure black or white.
  EXPECT_EQ(at(0, 10), 0);
  EXPECT_EQ(at(10, 30), 0);
  EXPECT_EQ(at(51, 10), 255);
  EXPECT_EQ(at(40, 30), 255);
  EXPECT_GT(at(26, 10), at(25, 10));  // the step lies between them
}

TEST(Lanczos, EmptyInputOrSizeGivesAnEmptyPicture) {
  EXPECT_EQ(resample_lanczos3(RgbaImage{}, 52, 52).width, 0);
  EXPECT_TRUE(resample_lanczos3(flat(4, 4, 1, 2, 3, 4), 0, 3).pixels.empty());
}

TEST(TitleIcon, IsTheWindowIconAt52PixelsOnlyForAWhole128PixelIcon) {
  const RgbaImage icon = flat(128, 128, 90, 40, 20, 255);
  const RgbaImage title = title_icon_pixels(icon.pixels);
  EXPECT_EQ(title, flat(52, 52, 90, 40, 20, 255));
  // A whole icon has 128 * 128 * 4 = 65536 bytes; this one is a single byte short.
  const std::vector<std::uint8_t> short_icon(65535, 0);
  EXPECT_EQ(title_icon_pixels(short_icon).width, 0);
}

}  // namespace
}  // namespace quarnel

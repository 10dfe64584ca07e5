#include "window/window_scale.h"

#include <gtest/gtest.h>

#include <limits>

namespace quarnel {
namespace {

TEST(WindowScale, TakesTheDisplayScaleUnlessTheWindowWouldNotFit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float display;
    int work_width;
    int work_height;
    WindowScale expected;
  } cases[] = {
      {1.0f, 1920, 1040, {1280, 800, 1.0f}},
      {1.25f, 1920, 1040, {1600, 1000, 1.25f}},
      {1.5f, 2560, 1400, {1920, 1200, 1.5f}},
      {2.0f, 3840, 2100, {2560, 1600, 2.0f}},
      // A 1080p laptop at 150 %: 1920 x 1200 would not fit 1040 rows, so 1.3 it is.
      {1.5f, 1920, 1040, {1664, 1040, 1.3f}},
      // 200 % on the same screen fits no better.
      {2.0f, 1920, 1040, {1664, 1040, 1.3f}},
      // Smaller than the design at 100 %: scaled below 1, limited by the width here.
      {1.0f, 1024, 728, {1024, 640, 0.8f}},
      // Nothing known about the display: the design size.
      {nan, 0, 0, {1280, 800, 1.0f}},
      {0.0f, 1920, 1040, {1280, 800, 1.0f}},
      {1.75f, 0, 0, {2240, 1400, 1.75f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.display << " on " << c.work_width << "x" << c.work_height);
    const WindowScale got = window_scale(1280, 800, c.display, c.work_width, c.work_height);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    EXPECT_NEAR(got.scale, c.expected.scale, 1e-4f);
    if (c.work_width > 0) {
      EXPECT_LE(got.width, c.work_width);
      EXPECT_LE(got.height, c.work_height);
    }
  }
}

}  // namespace
}  // namespace quarnel

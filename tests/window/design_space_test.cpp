/*
 * Pins down how design units become screen pixels: a space is built from a panel origin and width,
 * then points, rectangles and plain lengths are mapped through it. A width of 1280 gives scale 1.
 * Comparisons are exact because the scales used, 1 and 0.5, lose nothing in a float.
 */
#include "window/design_space.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quarnel {
namespace {

bool whole(float value) { return std::floor(value) == value; }

TEST(DesignSpace, FullWidthPanelHasScaleOneAndWholePixels) {
  const DesignSpace space = design_space_for({0, 0}, 1280);
  EXPECT_EQ(space.scale, 1.0f);
  for (const DesignRect& rect :
       {DesignRect{14, 14, 1252, 40}, DesignRect{34, 272, 68, 68},
        DesignRect{1009 + 47, 22, 46, 24}, DesignRect{20, 660, 1240, 120}}) {
    const ScreenRect screen = design_to_screen(space, rect);
    EXPECT_EQ(screen.min.x, rect.x);
    EXPECT_EQ(screen.min.y, rect.y);
    EXPECT_EQ(screen.max.x, rect.right());
    EXPECT_EQ(screen.max.y, rect.bottom());
    EXPECT_TRUE(whole(screen.min.x) && whole(screen.min.y) && whole(screen.max.x) &&
                whole(screen.max.y));
  }
}

TEST(DesignSpace, PointsMoveWithTheOriginAndScaleWithThePanelWidth) {
  const DesignSpace shifted = design_space_for({10, 20}, 1280);
  const ImVec2 point = design_to_screen(shifted, ImVec2{38, 34});
  EXPECT_EQ(point.x, 48);
  EXPECT_EQ(point.y, 54);

  const DesignSpace half = design_space_for({0, 0}, 640);
  EXPECT_EQ(half.scale, 0.5f);
  const ScreenRect rect = design_to_screen(half, DesignRect{34, 112, 68, 68});
  EXPECT_EQ(rect.min.x, 17);
  EXPECT_EQ(rect.min.y, 56);
  EXPECT_EQ(rect.width(), 34);
  // 9 * 0.5 = 4.5: a scaled length is not rounded to a whole pixel.
  EXPECT_EQ(design_to_screen(half, 9.0f), 4.5f);
}

}  // namespace
}  // namespace quarnel

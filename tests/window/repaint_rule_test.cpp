/*
 * Checks how long the window may sleep before its next frame and how the count of settle frames
 * runs down. An empty result means sleeping until input arrives, and zero means drawing at once.
 */
#include "window/repaint_rule.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

using std::chrono::milliseconds;

TEST(RepaintRule, SleepsUntilInputOnlyWhenNothingIsDue) {
  struct Case {
    const char* what;
    RepaintState state;
    std::optional<milliseconds> sleep;
  };
  // Each state lists the settle frames left, whether the window follows the pointer, whether input
  // is kept for the next frame, and the time until a requested repaint. The first three each force
  // a zero sleep, even when a request is still 250 ms away.
  const Case cases[] = {
      {"idle", {0, false, false, std::nullopt}, std::nullopt},
      {"a screen asks for a repaint", {0, false, false, milliseconds{250}}, milliseconds{250}},
      {"the carousel's next step, seconds away, is slept until in one go",
       {0, false, false, milliseconds{7600}},
       milliseconds{7600}},
      {"a request further off than one wait sleeps the longest wait",
       {0, false, false, std::chrono::hours{48}},
       kLongestSleep},
      {"a late request is not a negative sleep",
       {0, false, false, milliseconds{-5}},
       milliseconds{0}},
      {"settling after input", {1, false, false, milliseconds{250}}, milliseconds{0}},
      {"the window follows the pointer", {0, true, false, std::nullopt}, milliseconds{0}},
      {"input kept for the next frame", {0, false, true, std::nullopt}, milliseconds{0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sleep_before_next_frame(c.state), c.sleep) << c.what;
  }
}

TEST(RepaintRule, SettleFramesRunOutWithoutInput) {
  int settle = settle_frames_after(true, 0);
  EXPECT_EQ(settle, kSettleFrames);
  for (int frame = 0; frame < kSettleFrames; ++frame) {
    EXPECT_EQ(sleep_before_next_frame({settle, false, false, std::nullopt}), milliseconds{0});
    settle = settle_frames_after(false, settle);
  }
  // Back to sleep: the idle window costs nothing.
  EXPECT_EQ(sleep_before_next_frame({settle, false, false, std::nullopt}), std::nullopt);
  // The count stops at zero instead of going negative. New input sets it back to the full number
  // and does not add to what is left.
  EXPECT_EQ(settle_frames_after(false, settle), 0);
  EXPECT_EQ(settle_frames_after(true, 1), kSettleFrames);
}

}  // namespace
}  // namespace quarnel

/*
 * Checks the pure functions behind the status texts and the progress bar, with no screen drawn.
 * The text cases go from speed samples and byte counts to a left and a right figure in each
 * language. The motion cases pass the shown value and the elapsed time in as arguments, so they
 * need no clock.
 */
#include "ui/status_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ui/progress_motion.h"

namespace quarnel {
namespace {

// Builds a busy view with 3 of 7 files done. The span does not own the samples, so the caller's
// vector must outlive the use of the view.
AppView busy_view(std::uint64_t done, std::uint64_t total, std::span<const SpeedSample> samples,
                  Lang lang) {
  AppView view;
  view.lang = lang;
  view.update_state = UpdateStateKind::busy;
  view.bytes_done = done;
  view.bytes_total = total;
  view.files_done = 3;
  view.files_total = 7;
  view.speed_samples = samples;
  return view;
}

TEST(StatusFigures, BusyFiguresInBothLanguages) {
  const std::vector<SpeedSample> none;
  const std::vector<SpeedSample> one = {{10.0, 100}};
  // These lie 0.4 seconds apart, under the half second a rate needs, so the right figure stays
  // empty however many bytes arrived.
  const std::vector<SpeedSample> short_span = {{10.0, 100}, {10.4, 900000}};
  // 2 bytes in 2 seconds make exactly 1 byte per second, the lowest speed the cases show as a
  // figure.
  const std::vector<SpeedSample> slow = {{10.0, 100}, {12.0, 102}};
  const std::vector<SpeedSample> stalled = {{10.0, 100}, {11.0, 100}, {12.0, 100}};
  // 1 byte in 2 seconds is half a byte per second, which reads as waiting although something did
  // arrive.
  const std::vector<SpeedSample> trickle = {{10.0, 100}, {12.0, 101}};
  const std::vector<SpeedSample> steady = {{10.0, 100000000}, {10.5, 100768000}, {11.0, 101536000}};
  const struct {
    std::uint64_t done;
    std::uint64_t total;
    const std::vector<SpeedSample>* samples;
    const char* left_en;
    const char* right_en;
    const char* left_pt;
    const char* right_pt;
  } cases[] = {
      {500000000, 900000000, &none, "500.0 MB of 900.0 MB  \xC2\xB7  3/7 files", "",
       "500,0 MB de 900,0 MB  \xC2\xB7  3/7 arquivos", ""},
      {500000000, 900000000, &one, "500.0 MB of 900.0 MB  \xC2\xB7  3/7 files", "",
       "500,0 MB de 900,0 MB  \xC2\xB7  3/7 arquivos", ""},
      {500000000, 900000000, &short_span, "500.0 MB of 900.0 MB  \xC2\xB7  3/7 files", "",
       "500,0 MB de 900,0 MB  \xC2\xB7  3/7 arquivos", ""},
      // 1 byte per second: the speed alone, never a time left.
      {102, 900000000, &slow, "102 B of 900.0 MB  \xC2\xB7  3/7 files", "1 B/s",
       "102 B de 900,0 MB  \xC2\xB7  3/7 arquivos", "1 B/s"},
      // Less than a byte per second: no "0 B/s", a wait.
      {100, 900000000, &stalled, "100 B of 900.0 MB  \xC2\xB7  3/7 files",
       "Waiting for the server...", "100 B de 900,0 MB  \xC2\xB7  3/7 arquivos",
       "Aguardando o servidor..."},
      {101, 900000000, &trickle, "101 B of 900.0 MB  \xC2\xB7  3/7 files",
       "Waiting for the server...", "101 B de 900,0 MB  \xC2\xB7  3/7 arquivos",
       "Aguardando o servidor..."},
      // 192,000,000 bytes left at 1,536,000 bytes per second: 125 seconds.
      {101536000, 293536000, &steady, "101.5 MB of 293.5 MB  \xC2\xB7  3/7 files",
       "2 min 05 s left  \xC2\xB7  1.5 MB/s", "101,5 MB de 293,5 MB  \xC2\xB7  3/7 arquivos",
       "faltam 2 min 05 s  \xC2\xB7  1,5 MB/s"},
      // More done than the total: nothing is left.
      {300000000, 293536000, &steady, "300.0 MB of 293.5 MB  \xC2\xB7  3/7 files",
       "0 s left  \xC2\xB7  1.5 MB/s", "300,0 MB de 293,5 MB  \xC2\xB7  3/7 arquivos",
       "faltam 0 s  \xC2\xB7  1,5 MB/s"},
      // Nothing known to download yet: no figures at all.
      {0, 0, &steady, "", "", "", ""},
  };
  for (const auto& c : cases) {
    // The same numbers go through both languages, so a difference can only come from the words and
    // the decimal mark.
    const StatusFigures en = status_figures(busy_view(c.done, c.total, *c.samples, Lang::en));
    EXPECT_EQ(en.left, c.left_en);
    EXPECT_EQ(en.right, c.right_en);
    const StatusFigures pt = status_figures(busy_view(c.done, c.total, *c.samples, Lang::pt));
    EXPECT_EQ(pt.left, c.left_pt);
    EXPECT_EQ(pt.right, c.right_pt);
  }
}

TEST(StatusFigures, ReadyShowsTheBuildAndAllUpToDate) {
  UpdateOutcome outcome;
  outcome.package = 57;
  AppView view;
  view.update_state = UpdateStateKind::ready;
  // The view holds a pointer, so the later changes to outcome show up without setting it again.
  view.outcome = &outcome;
  view.lang = Lang::en;
  EXPECT_EQ(status_figures(view).left, "Build 57");
  EXPECT_EQ(status_figures(view).right, "All up to date");
  EXPECT_EQ(client_label(view), "Main client \xC2\xB7 57");
  view.lang = Lang::pt;
  view.client = ClientKind::unity;
  EXPECT_EQ(status_figures(view).right, "Tudo em dia");
  EXPECT_EQ(client_label(view), "Cliente Unity (beta) \xC2\xB7 57");

  // Without a package number the build text is empty and the label loses its dot along with the
  // number.
  outcome.package.reset();
  EXPECT_EQ(status_figures(view).left, "");
  EXPECT_EQ(client_label(view), "Cliente Unity (beta)");
  // The number is back, so its absence from the next label is due to the busy state alone.
  outcome.package = 57;
  view.update_state = UpdateStateKind::busy;
  EXPECT_EQ(client_label(view), "Cliente Unity (beta)");  // the build shows only when Ready
  view.update_state = UpdateStateKind::failed;
  EXPECT_EQ(status_figures(view).left, "");
  EXPECT_EQ(status_figures(view).right, "");
}

TEST(SampleRate, NeedsHalfASecondOfSamples) {
  // The span is exactly 0.5 seconds, which is enough: 1000 bytes / 0.5 = 2000 bytes per second.
  // The 0.49 seconds below are not.
  const std::vector<SpeedSample> half = {{1.0, 0}, {1.5, 1000}};
  EXPECT_DOUBLE_EQ(*sample_rate(half), 2000);
  const std::vector<SpeedSample> under = {{1.0, 0}, {1.49, 1000}};
  EXPECT_FALSE(sample_rate(under));
  EXPECT_FALSE(sample_rate({}));
}

TEST(ProgressMotion, TargetIsTheCappedFractionOfAKnownTotal) {
  EXPECT_FLOAT_EQ(progress_target(0, 0), 0);
  // Bytes without a known total give 0 instead of a division by zero.
  EXPECT_FLOAT_EQ(progress_target(50, 0), 0);
  EXPECT_FLOAT_EQ(progress_target(25, 100), 0.25f);
  // 300 of 100 would be 3; the cap holds it at a full bar.
  EXPECT_FLOAT_EQ(progress_target(300, 100), 1);
}

TEST(ProgressMotion, SmoothingFollowsTheTargetExponentially) {
  // The share of the distance covered in 0.1 seconds at a rate of 7 per second, about 0.503.
  const float step = 1 - std::exp(-0.7f);
  EXPECT_NEAR(smooth_progress(0, 1, 0.1f), step, 1e-6);
  // Long frames count as 0.1 seconds: the bar never jumps.
  EXPECT_NEAR(smooth_progress(0, 1, 5), step, 1e-6);
  // The same rule works downwards: 0.8 falls to about 0.397 on the way to 0.
  EXPECT_NEAR(smooth_progress(0.8f, 0, 0.1f), 0.8f * std::exp(-0.7f), 1e-6);
  // No elapsed time means no movement.
  EXPECT_FLOAT_EQ(smooth_progress(0.3f, 0.7f, 0), 0.3f);
  // Closer than 0.0005 it settles on the target.
  EXPECT_FLOAT_EQ(smooth_progress(0.9996f, 1, 0.016f), 1);
  // The gap of 0.001 shrinks to about 0.0009 in this step, still above the settling distance, so
  // the value must stay short of 1.
  EXPECT_LT(smooth_progress(0.999f, 1, 0.016f), 1);
  float shown = 0;
  // Sixty small steps multiply to the same e^-7 as one second in a single formula, so the speed
  // does not depend on the frame rate. The remaining gap of about 0.0009 is too wide to settle.
  for (int frame = 0; frame < 60; ++frame) shown = smooth_progress(shown, 1, 1.0f / 60);
  EXPECT_NEAR(shown, 1 - std::exp(-7.0f), 1e-4);  // one second at 60 frames
}

TEST(ProgressMotion, SweepGoesBackAndForthOverTheBar) {
  const float left = 56;
  const float width = 820;
  const float segment = 0.18f * width;
  const double period = 1 / 0.9;
  EXPECT_NEAR(sweep_left(left, width, segment, 0), left, 1e-3);
  // The segment is 147.6 wide, which leaves 672.4 of travel. A quarter period puts its left edge
  // at 56 + 336.2 = 392.2, and half a period at 728.4, where its right edge meets the bar's end at
  // 876.
  EXPECT_NEAR(sweep_left(left, width, segment, period / 4), left + (width - segment) / 2, 1e-3);
  EXPECT_NEAR(sweep_left(left, width, segment, period / 2), left + width - segment, 1e-3);
  EXPECT_NEAR(sweep_left(left, width, segment, period), left, 1e-3);
  // A hundred full periods later the position must be the same as after the first half period.
  EXPECT_NEAR(sweep_left(left, width, segment, 100 * period + period / 2), left + width - segment,
              1e-2);
  // Steps through more than two periods to show that the segment stays inside the bar between the
  // points checked above.
  for (double t = 0; t < 3; t += 0.01) {
    const float at = sweep_left(left, width, segment, t);
    EXPECT_GE(at, left - 1e-3);
    EXPECT_LE(at + segment, left + width + 1e-3);
  }
}

}  // namespace
}  // namespace quarnel

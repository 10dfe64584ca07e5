/*
 * Draws the panel along the bottom of the main screen: its frame, the status line, the progress
 * bar with its figures, the play button and the start error above it. `draw_status_panel` chooses
 * the parts by update state, and each helper takes what it shows from the view. The one value this
 * code carries from frame to frame is `shown_progress` in the view state, which lets the bar glide
 * instead of jumping. Because the window needs a request to be repainted, the moving parts ask for
 * their next frame themselves.
 */
#include "ui/status_panel.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "text/error_text.h"
#include "text/interface_texts.h"
#include "ui/client_selector.h"
#include "ui/error_box.h"
#include "ui/play_button.h"
#include "ui/progress_motion.h"
#include "ui/status_figures.h"
#include "window/kit_painters.h"
#include "window/kit_text.h"
#include "window/wrapped_text.h"

namespace quarnel {
namespace {

// About 30 frames a second.
constexpr std::chrono::milliseconds kProgressRepaint{33};
constexpr DesignRect kPanel{20, 660, 1240, 120};
constexpr DesignRect kBar{56, 722, 820, 12};
// The track reaches 2 units past the bar on every side, which leaves a dark rim around the filled
// part.
constexpr DesignRect kTrack{54, 720, 824, 16};
const ImVec2 kStatusLine{76, 679};
const ImVec2 kLight{56, 690};
constexpr float kFiguresY = 756;
// The right figure ends exactly where the bar does, at 56 + 820.
constexpr float kFiguresRight = 876;
constexpr Colour kStatusText{240, 230, 216};
constexpr Colour kRightFigure{214, 196, 164};
// A failure's text ends 14 units left of the play button, which stays in its place, disabled.
constexpr float kFailureWrap = 840;
// The start error line sits above the panel, clear of its edge, and is cut to the panel's width.
constexpr float kStartErrorCentreY = 652;
// Measured from the bar's left edge at 56, the line ends at x 1224 at most, 36 units inside the
// panel's right edge, as it starts 36 units inside the left one.
constexpr float kStartErrorWidth = 1168;

// Busy leaves the switch and takes the orange below, which also gives the function a result on
// every path.
Colour status_colour(UpdateStateKind state) {
  switch (state) {
    case UpdateStateKind::ready:
      return palette::gold;
    case UpdateStateKind::failed:
      return palette::error_red;
    case UpdateStateKind::busy:
      break;
  }
  return {250, 118, 44};
}

void draw_frame(const Canvas& canvas, UpdateStateKind state) {
  const ScreenRect panel = canvas.at(kPanel);
  canvas.list->AddRectFilled(panel.min, panel.max, IM_COL32(12, 9, 8, 240), canvas.len(10));
  const Colour outline = state == UpdateStateKind::failed ? palette::error_red : palette::bronze;
  canvas.list->AddRect(panel.min, panel.max, to_imgui(outline), canvas.len(10), 0,
                       canvas.len(1.6f));
  const ScreenRect inner = canvas.at(kPanel.shrunk(5));
  canvas.list->AddRect(inner.min, inner.max, to_imgui(Colour{70, 52, 30}), canvas.len(7), 0,
                       canvas.len(1));
  // Rivet positions are offsets from the panel's corner, each 7 units from two edges of the 1240
  // by 120 panel. They have to be changed along with its size.
  for (const ImVec2 rivet : {ImVec2{7, 7}, ImVec2{1233, 7}, ImVec2{7, 113}, ImVec2{1233, 113}}) {
    canvas.list->AddCircleFilled(canvas.at(ImVec2{kPanel.x + rivet.x, kPanel.y + rivet.y}),
                                 canvas.len(3), to_imgui(Colour{170, 124, 56}));
  }
  const Colour light = status_colour(state);
  // The glow is painted before the light so that the dot stays crisp on top of it.
  glow(canvas, {kLight.x - 3, kLight.y - 3, 6, 6}, 3, 10, light.with_alpha(150));
  canvas.list->AddCircleFilled(canvas.at(kLight), canvas.len(3), to_imgui(light));
}

void draw_status_line(const MainFrame& frame) {
  const AppView& view = frame.view;
  const Canvas& canvas = frame.canvas;
  if (view.update_state == UpdateStateKind::failed) {
    // A failure without an error object leaves the line empty, though the red light and outline
    // still show it.
    const std::string message = view.error != nullptr ? error_text(*view.error, view.lang) : "";
    draw_rows(canvas, kStatusLine,
              wrap_rows(canvas, message, FontFamily::proportional, 15, kFailureWrap, 2),
              FontFamily::proportional, 15, palette::error_red);
    return;
  }
  // Outside a failure, the line says that the game is ready or names the current activity, cut to
  // a single row 600 units wide.
  const std::string_view status = view.update_state == UpdateStateKind::ready
                                      ? text(TextKey::ReadyToPlay, view.lang)
                                      : activity_text(activity_of(view.status), view.lang);
  draw_rows(canvas, kStatusLine, wrap_rows(canvas, status, FontFamily::title, 17, 600, 1),
            FontFamily::title, 17, kStatusText);
}

void draw_progress_bar(const MainFrame& frame) {
  const Canvas& canvas = frame.canvas;
  const AppView& view = frame.view;
  const ScreenRect track = canvas.at(kTrack);
  canvas.list->AddRectFilled(track.min, track.max, to_imgui(Colour{10, 8, 7}), canvas.len(5));
  canvas.list->AddRect(track.min, track.max, to_imgui(palette::bronze), canvas.len(5), 0,
                       canvas.len(1));

  const bool busy = view.update_state == UpdateStateKind::busy;
  // When no update is running the bar aims at full, so it glides to the end once the state turns
  // ready.
  const float target = busy ? progress_target(view.bytes_done, view.bytes_total) : 1.0f;
  // This is a reference, so the smoothed value is kept for the next frame. The bar is not drawn
  // after a failure, and the value then stays where it was until the bar is drawn again.
  float& shown = frame.state.shown_progress;
  shown = smooth_progress(shown, target, ImGui::GetIO().DeltaTime);
  // The bar glides to its target after the run ends too; without frames it would stop halfway.
  if (shown != target) frame.repaint.within(kProgressRepaint);

  // Without a total a segment 147.6 units wide sweeps the bar, its left edge moving between x 56
  // and 728.4. The target is 0 meanwhile, so the hidden fraction sinks and the real bar later
  // grows from there.
  if (busy && view.bytes_total == 0) {
    const float segment = 0.18f * kBar.width;
    const float left = sweep_left(kBar.x, kBar.width, segment, view.seconds_since_open);
    gradient_bar(canvas, {left, kBar.y, segment, kBar.height});
    return;
  }
  if (shown <= 0) return;
  // A sliver is widened to 6 units: a fraction of 0.005 would fill only 4.1, while 0.5 fills 410.
  const float filled = std::max(shown * kBar.width, 6.0f);
  gradient_bar(canvas, {kBar.x, kBar.y, filled, kBar.height});
  if (busy) {
    // The glow straddles the leading edge, from 2 units before it to 2 after.
    glow(canvas, {kBar.x + filled - 2, kBar.y, 4, kBar.height}, 2, 12,
         palette::ember.with_alpha(150));
  }
}

// Both figures are centred on the same height. The right one is measured first and placed by its
// right edge, so it grows to the left as its text gets longer.
void draw_figures(const MainFrame& frame) {
  const Canvas& canvas = frame.canvas;
  const StatusFigures figures = status_figures(frame.view);
  if (!figures.left.empty()) {
    const float height = text_size(canvas, figures.left, FontFamily::proportional, 15).y;
    draw_text(canvas, {kBar.x, kFiguresY - height / 2}, figures.left, FontFamily::proportional, 15,
              palette::text_muted);
  }
  if (!figures.right.empty()) {
    const ImVec2 extent = text_size(canvas, figures.right, FontFamily::proportional, 15);
    draw_text(canvas, {kFiguresRight - extent.x, kFiguresY - extent.y / 2}, figures.right,
              FontFamily::proportional, 15, kRightFigure);
  }
}

// This error is separate from the update state, so it can appear above the panel in any of them.
void draw_start_error(const MainFrame& frame) {
  if (frame.view.window_error == nullptr) return;
  const Canvas& canvas = frame.canvas;
  const std::string message =
      fit_text(canvas, error_text(*frame.view.window_error, frame.view.lang),
               FontFamily::proportional, 13, kStartErrorWidth);
  const float height = text_size(canvas, message, FontFamily::proportional, 13).y;
  draw_text(canvas, {kBar.x, kStartErrorCentreY - height / 2}, message, FontFamily::proportional,
            13, palette::error_red);
}

}  // namespace

// The frame is filled first, since it would cover whatever was drawn before it. After a failure
// the error box takes the place of the client selector, the bar and the figures, while the play
// button is drawn either way. The client menu follows both branches, so that it lies over the
// panel's contents.
void draw_status_panel(const MainFrame& frame) {
  const UpdateStateKind state = frame.view.update_state;
  draw_frame(frame.canvas, state);
  draw_status_line(frame);
  if (state == UpdateStateKind::failed) {
    draw_error_box(frame);
    draw_play_button(frame);
  } else {
    draw_client_selector(frame);
    draw_progress_bar(frame);
    draw_figures(frame);
    draw_play_button(frame);
  }
  draw_client_menu(frame);
  draw_start_error(frame);
  // The bar asks for frames only while it is gliding, but the sweep has to move on for as long as
  // the update runs, even when the shown fraction has settled.
  if (state == UpdateStateKind::busy) frame.repaint.within(kProgressRepaint);
}

}  // namespace quarnel

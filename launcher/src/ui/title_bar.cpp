/*
 * Draws the title bar for one frame and acts on its clicks at once. The bar's background and drag
 * area come first, then the icon and texts, the crest, the language switch and the window buttons.
 * Each button reports a response that gives both the centre for its glyph and the click. The gear
 * changes the shared screen state, while dragging, minimising and closing go to the shell.
 */
#include "ui/title_bar.h"

#include <cmath>
#include <numbers>
#include <string>

#include "text/interface_texts.h"
#include "text/window_patterns.h"
#include "ui/language_switch.h"
#include "window/kit_painters.h"
#include "window/kit_text.h"
#include "window/kit_widgets.h"

namespace quarnel {
namespace {

constexpr DesignRect kTitleBar{14, 14, 1252, 40};
constexpr DesignRect kGear{1120, 20, 28, 28};
constexpr DesignRect kMinimise{1170, 20, 28, 28};
constexpr DesignRect kClose{1214, 20, 28, 28};
// Starts at y 4, above the bar's top of 14, and is centred on it: 574 + 66 and 14 + 626 are both
// 640.
constexpr DesignRect kCrest{574, 4, 132, 47};
constexpr float kIconX = 38;
// The bar's vertical middle, 14 + 40 / 2. The icon and its glow are placed around this point.
constexpr float kIconY = 34;
constexpr float kTitleLeft = 56;
constexpr char kTitle[] = "Quarnel of Vormi Launcher";

void draw_icon_and_texts(const MainFrame& frame) {
  const Canvas& canvas = frame.canvas;
  // Drawn before the icon, so that the glow stays behind it.
  glow(canvas, {kIconX - 3, kIconY - 3, 6, 6}, 3, 12, palette::ember.with_alpha(160));
  draw_texture(canvas, frame.textures.title_icon, {kIconX - 13, kIconY - 13, 26, 26});

  const ImVec2 title = text_size(canvas, kTitle, FontFamily::title, 16);
  draw_text(canvas, {kTitleLeft, 34 - title.y / 2}, kTitle, FontFamily::title, 16,
            palette::text_light);
  const std::string version = version_label(frame.view.launcher_version);
  const ImVec2 extent = text_size(canvas, version, FontFamily::proportional, 14);
  // The version follows the measured title: a title 200 units wide puts it at 56 + 200 + 14 = 270.
  // Its middle is at 35, one unit below the title's.
  draw_text(canvas, {kTitleLeft + title.x + 14, 35 - extent.y / 2}, version,
            FontFamily::proportional, 14, palette::text_muted);
}

void draw_gear_glyph(const Canvas& canvas, ImVec2 centre) {
  const float r = canvas.len(9);
  const ImU32 colour = to_imgui(palette::text_muted);
  for (int i = 0; i < 8; ++i) {
    const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 4;
    const ImVec2 direction{std::cos(angle), std::sin(angle)};
    canvas.list->AddLine({centre.x + 0.72f * r * direction.x, centre.y + 0.72f * r * direction.y},
                         {centre.x + 1.02f * r * direction.x, centre.y + 1.02f * r * direction.y},
                         colour, 0.3f * r);
  }
  canvas.list->AddCircle(centre, 0.78f * r, colour, 0, 0.18f * r);
  canvas.list->AddCircle(centre, 0.32f * r, colour, 0, 0.17f * r);
}

void draw_minimise_glyph(const Canvas& canvas, ImVec2 centre) {
  const float half = canvas.len(7);
  canvas.list->AddLine({centre.x - half, centre.y}, {centre.x + half, centre.y},
                       to_imgui(palette::text_muted), canvas.len(1.4f));
}

void draw_close_glyph(const Canvas& canvas, ImVec2 centre) {
  const float arm = canvas.len(6);
  const ImU32 colour = to_imgui(palette::text_muted);
  canvas.list->AddLine({centre.x - arm, centre.y - arm}, {centre.x + arm, centre.y + arm}, colour,
                       canvas.len(1.2f));
  canvas.list->AddLine({centre.x + arm, centre.y - arm}, {centre.x - arm, centre.y + arm}, colour,
                       canvas.len(1.2f));
}

void draw_window_buttons(const MainFrame& frame) {
  const Canvas& canvas = frame.canvas;
  const Lang lang = frame.view.lang;
  // Read once before the clicks are handled, so all three buttons get the same value even when the
  // gear changes the state below.
  const bool overlay = frame.state.overlay_visible();

  const Response gear =
      title_button(canvas, kGear, {"gear"}, text(TextKey::Settings, lang), overlay);
  draw_gear_glyph(canvas, gear.centre);
  // The gear shows or hides the settings, and either way the detail and the menu are hidden.
  if (gear.clicked) {
    frame.state.settings_visible = !frame.state.settings_visible;
    frame.state.detail_visible = false;
    frame.state.menu_visible = false;
  }

  // Divides the gear, which ends at 1120 + 28 = 1148, from the minimise button, which starts at
  // 1170.
  canvas.list->AddLine(canvas.at(ImVec2{1158, 21}), canvas.at(ImVec2{1158, 47}),
                       to_imgui(palette::dark_outline), canvas.len(1));

  const Response minimise =
      title_button(canvas, kMinimise, {"minb"}, text(TextKey::Minimize, lang), overlay);
  draw_minimise_glyph(canvas, minimise.centre);
  if (minimise.clicked) frame.shell.minimise();

  const Response close =
      title_button(canvas, kClose, {"closeb"}, text(TextKey::Close, lang), overlay);
  draw_close_glyph(canvas, close.centre);
  if (close.clicked) frame.shell.close();
}

}  // namespace

void draw_title_bar(const MainFrame& frame) {
  const Canvas& canvas = frame.canvas;
  const ScreenRect bar = canvas.at(kTitleBar);
  canvas.list->AddRectFilled(bar.min, bar.max, IM_COL32(0, 0, 0, 140), canvas.len(6));
  // Submitted before the buttons, so that every button placed on the bar wins over it.
  if (sense_area(canvas, kTitleBar, {"titlebar"}, false).drag_started) frame.shell.start_move();

  draw_icon_and_texts(frame);
  draw_texture(canvas, frame.textures.crest, kCrest);
  draw_language_switch(frame);
  draw_window_buttons(frame);
}

}  // namespace quarnel

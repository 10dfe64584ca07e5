/*
 * Draws the settings card and records what the player asks for. Each frame first checks whether
 * the card should close; if not, it paints the dimmed window and the card, then the rows from top
 * to bottom. The rows read the current values from the view and write requests into
 * `frame.actions`, so this code changes no setting itself. Only the card's visibility is written
 * directly, in `frame.state`.
 */
#include "ui/settings_panel.h"

#include <imgui.h>

#include <string>

#include "text/interface_texts.h"
#include "text/window_patterns.h"
#include "ui/overlay_catcher.h"
#include "window/kit_painters.h"
#include "window/kit_text.h"
#include "window/kit_widgets.h"

namespace quarnel {
namespace {

constexpr DesignRect kWholeWindow{0, 0, kDesignWidth, kDesignHeight};
// The card spans x 390 to 890, and its rows keep 26 units clear on both sides: they start at 416,
// and the rightmost buttons end at 864.
constexpr DesignRect kPanel{390, 150, 500, 460};
constexpr DesignRect kOpenFolder{740, 234, 124, 34};
constexpr DesignRect kCheckbox{416, 292, 24, 24};
// The clickable area reaches 4 units past the painted box on each side, so a near miss still
// counts.
constexpr DesignRect kCheckboxArea{412, 288, 32, 32};
constexpr DesignRect kVerify{416, 418, 220, 38};
constexpr DesignRect kClearCache{648, 418, 216, 38};
constexpr DesignRect kBack{714, 554, 150, 38};
constexpr float kLeft = 416;
// A path cut to this width ends at x 726, 14 units before the open button at 740.
constexpr float kFolderWidth = 310;
constexpr float kHelpWidth = 448;

// The anchor gives the left edge and the vertical centre, so texts of different sizes can share a
// row: a text 18 units high anchored at y 304 starts at y 295.
void draw_label(const Canvas& canvas, ImVec2 anchor, std::string_view text, FontFamily family,
                float size, Colour colour) {
  const float height = text_size(canvas, text, family, size).y;
  draw_text(canvas, {anchor.x, anchor.y - height / 2}, text, family, size, colour);
}

// The translucent black goes over the whole window before the card is filled; in the other order
// the card would be dimmed too.
void draw_card(const Canvas& canvas) {
  const ScreenRect window = canvas.at(kWholeWindow);
  canvas.list->AddRectFilled(window.min, window.max, IM_COL32(0, 0, 0, 160));
  const ScreenRect panel = canvas.at(kPanel);
  canvas.list->AddRectFilled(panel.min, panel.max, to_imgui(palette::background), canvas.len(12));
  canvas.list->AddRect(panel.min, panel.max, to_imgui(palette::bronze), canvas.len(12), 0,
                       canvas.len(1.6f));
}

void draw_folder(const MainFrame& frame) {
  const Canvas& canvas = frame.canvas;
  const Lang lang = frame.view.lang;
  draw_label(canvas, {kLeft, 228}, text(TextKey::GameFolder, lang), FontFamily::proportional, 14.5f,
             palette::text_muted);
  // As a string: the kit measures a view without data as a C string.
  const std::string folder(frame.view.game_folder);
  draw_label(canvas, {kLeft, 252},
             fit_text(canvas, folder, FontFamily::proportional, 14, kFolderWidth),
             FontFamily::proportional, 14, palette::text_light);
  if (framed_button(canvas, kOpenFolder, text(TextKey::OpenFolder, lang), {"set_open"}, true)) {
    frame.actions.open_folder = true;
  }
}

// The tick shows the setting held by the view, and a click only asks for a toggle. The label is
// painted outside the sensed area, so clicking the words does nothing here.
void draw_close_on_play(const MainFrame& frame) {
  const Canvas& canvas = frame.canvas;
  const Response response = hit_area(canvas, kCheckboxArea, {"set_close_on_play"}, false);
  const ScreenRect box = canvas.at(kCheckbox);
  canvas.list->AddRect(box.min, box.max, to_imgui(palette::bronze), canvas.len(4), 0,
                       canvas.len(1.4f));
  if (frame.view.settings.close_on_play) tick_mark(canvas, kCheckbox, palette::gold);
  if (response.clicked) frame.actions.toggle_close_on_play = true;
  draw_label(canvas, {452, 304}, text(TextKey::CloseOnPlay, frame.view.lang),
             FontFamily::proportional, 14.5f, palette::text_light);
}

void draw_language_choices(const MainFrame& frame) {
  const Canvas& canvas = frame.canvas;
  draw_label(canvas, {kLeft, 348}, text(TextKey::Language, frame.view.lang),
             FontFamily::proportional, 14.5f, palette::text_muted);
  for (const Lang lang : {Lang::pt, Lang::en}) {
    // The enumerator's value serves both as the column and as the index in the widget's id. Value
    // 0 puts the choice at x 416 and value 1 at x 546, which leaves 10 units between the 120-unit
    // boxes. A language added to the loop needs a value of its own, or its box would cover
    // another.
    const int i = static_cast<int>(lang);
    const DesignRect choice{kLeft + 130.0f * static_cast<float>(i), 364, 120, 34};
    const Response response = hit_area(canvas, choice, {"set_lang", i}, false);
    const bool current = lang == frame.view.lang;
    const ScreenRect area = canvas.at(choice);
    canvas.list->AddRectFilled(
        area.min, area.max, to_imgui(current ? palette::gold : Colour{24, 19, 17}), canvas.len(8));
    canvas.list->AddRect(area.min, area.max, to_imgui(palette::bronze), canvas.len(8), 0,
                         canvas.len(1));
    draw_text_centred(canvas, choice.centre(), language_name(lang), FontFamily::proportional, 15,
                      current ? Colour{30, 18, 8} : palette::text_light);
    // Choosing the language already in use asks for nothing.
    if (response.clicked && !current) frame.actions.choose_lang = lang;
  }
}

void draw_repairs(const MainFrame& frame) {
  const Canvas& canvas = frame.canvas;
  const Lang lang = frame.view.lang;
  // Both repairs are offered after a failed update as well as when ready; only a running update
  // disables them.
  const bool idle = frame.view.update_state != UpdateStateKind::busy;
  if (framed_button(canvas, kVerify, text(TextKey::VerifyFiles, lang), {"set_verify"}, idle)) {
    frame.actions.verify = true;
  }
  if (framed_button(canvas, kClearCache, text(TextKey::ClearCache, lang), {"set_cache"}, idle)) {
    frame.actions.clear_cache = true;
  }
  draw_label(
      canvas, {kLeft, 472},
      fit_text(canvas, text(TextKey::VerifyHelp, lang), FontFamily::proportional, 13, kHelpWidth),
      FontFamily::proportional, 13, palette::text_muted);
  draw_label(canvas, {kLeft, 502},
             labelled_value(text(TextKey::LauncherVersion, lang), frame.view.launcher_version),
             FontFamily::proportional, 13.5f, palette::text_muted);
}

}  // namespace

// Closing is decided before anything is drawn, so on that frame the card is skipped and its
// widgets cannot also act on the same press. The Back button is handled last, which means the card
// is still painted in the frame that closes it.
void draw_settings_panel(const MainFrame& frame) {
  const Canvas& canvas = frame.canvas;
  if (clicked_outside(canvas, kPanel) || escape_pressed()) {
    frame.state.settings_visible = false;
    return;
  }
  draw_card(canvas);
  draw_label(canvas, {kLeft, 184}, text(TextKey::Settings, frame.view.lang), FontFamily::title, 20,
             palette::text_light);
  draw_folder(frame);
  draw_close_on_play(frame);
  draw_language_choices(frame);
  draw_repairs(frame);
  if (framed_button(canvas, kBack, text(TextKey::Back, frame.view.lang), {"set_back"}, true)) {
    frame.state.settings_visible = false;
  }
}

}  // namespace quarnel

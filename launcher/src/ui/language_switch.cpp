/*
 * Draws a rounded switch with one segment per language, highlights the language in use, and
 * records a click on the other as a request. The segments are drawn from the view's language, so
 * the highlight moves only once that view changes.
 */
#include "ui/language_switch.h"

#include <array>

#include "common/kinds.h"
#include "window/kit_text.h"
#include "window/kit_widgets.h"

namespace quarnel {
namespace {

constexpr DesignRect kSwitch{1006, 19, 100, 30};
// The order here is the order on screen, from left to right; the position is also part of each
// segment's widget id.
constexpr std::array<Lang, 2> kLanguages = {Lang::pt, Lang::en};

// Segments start at 1009 and 1056, each 46 wide, which leaves one unit between them inside the
// switch's outline.
DesignRect segment(int index) { return {1009.0f + 47.0f * static_cast<float>(index), 22, 46, 24}; }

}  // namespace

void draw_language_switch(const MainFrame& frame) {
  const Canvas& canvas = frame.canvas;
  const ScreenRect area = canvas.at(kSwitch);
  canvas.list->AddRectFilled(area.min, area.max, IM_COL32(20, 16, 14, 255), canvas.len(15));
  canvas.list->AddRect(area.min, area.max, to_imgui(palette::dark_outline), canvas.len(15), 0,
                       canvas.len(1));

  for (int i = 0; i < static_cast<int>(kLanguages.size()); ++i) {
    const Lang lang = kLanguages[static_cast<std::size_t>(i)];
    const DesignRect rect = segment(i);
    const Response response = hit_area(canvas, rect, {"lang", i}, frame.state.overlay_visible());
    const bool current = lang == frame.view.lang;
    if (current) {
      const ScreenRect fill = canvas.at(rect);
      canvas.list->AddRectFilled(fill.min, fill.max, to_imgui(palette::gold), canvas.len(12));
    }
    draw_text_centred(canvas, rect.centre(), upper(lang_code(lang)), FontFamily::title, 13,
                      current ? Colour{30, 18, 8} : palette::text_muted);
    // A click on the language already in use requests nothing.
    if (response.clicked && !current) frame.actions.choose_lang = lang;
  }
}

}  // namespace quarnel

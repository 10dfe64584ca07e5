/*
 * Shows the selected news entry large over the dimmed main screen, with its lines in a scroll
 * area. draw_news_detail first checks that the selection still exists and whether the player wants
 * to leave, then paints panel, head, body and buttons in that order. Closing means clearing
 * detail_visible, which the main screen tests before it calls here. The button for the entry's
 * address opens nothing itself; it records the address in the actions.
 */
#include <imgui.h>

#include <optional>
#include <string>

#include "common/clean_text.h"
#include "text/interface_texts.h"
#include "ui/news_card.h"
#include "ui/news_panel.h"
#include "ui/news_style.h"
#include "ui/news_text_sizes.h"
#include "ui/overlay_catcher.h"
#include "window/kit_painters.h"
#include "window/kit_text.h"
#include "window/kit_widgets.h"
#include "window/look.h"
#include "window/wrapped_text.h"

namespace quarnel {
namespace {

constexpr DesignRect kWholeWindow{0, 0, kDesignWidth, kDesignHeight};
constexpr DesignRect kPanel{34, 70, 1212, 570};
constexpr DesignRect kBanner{48, 84, 1184, 180};
constexpr DesignRect kBody{58, 278, 1164, 298};
// The back button ends where the body does, at 1052 + 170 = 58 + 1164 = 1222, and the open button
// ends 10 units before it starts.
constexpr DesignRect kBack{1052, 588, 170, 38};
constexpr DesignRect kOpen{862, 588, 180, 38};
constexpr Colour kTitleColour{255, 240, 214};
constexpr ChipStyle kDetailChip{24, 12, 1.6f, 24};
// Leaves 14 units free at the right, where ImGui puts the scroll bar once the lines overflow the
// area.
constexpr float kContentWidth = kBody.width - 14;
constexpr float kBulletGap = 8;
constexpr float kRowGap = 6;
constexpr const char* kBullet = "\xE2\x97\x86";  // U+25C6

void draw_panel(const Canvas& canvas) {
  const ScreenRect window = canvas.at(kWholeWindow);
  // Dims the whole window before the panel is painted, so the panel itself keeps its full
  // brightness.
  canvas.list->AddRectFilled(window.min, window.max, IM_COL32(0, 0, 0, 150));
  const ScreenRect panel = canvas.at(kPanel);
  canvas.list->AddRectFilled(panel.min, panel.max, to_imgui(palette::background), canvas.len(12));
  canvas.list->AddRect(panel.min, panel.max, to_imgui(palette::bronze), canvas.len(12), 0,
                       canvas.len(1.6f));
}

void draw_head(const MainFrame& frame, const NewsEntry& entry) {
  const Canvas& canvas = frame.canvas;
  draw_cover(canvas, entry_picture(frame.view, frame.textures, entry), kBanner);
  // The fade covers the lower 65 percent of the banner: it starts at 84 + 63 = 147 and runs 117
  // down to 264, behind the title and the date.
  const float fade_top = kBanner.y + kBanner.height * 0.35f;
  fade_down(canvas, {kBanner.x, fade_top, kBanner.width, kBanner.bottom() - fade_top},
            palette::black.with_alpha(215));
  draw_tag_chip(canvas, {62, 98}, entry.tag, frame.view.lang, kDetailChip);

  const std::string title =
      fit_text(canvas, entry.title, FontFamily::title, kDetailTitleSize, 1144);
  const float title_height = text_size(canvas, title, FontFamily::title, kDetailTitleSize).y;
  draw_text(canvas, {66, 224 - title_height / 2}, title, FontFamily::title, kDetailTitleSize,
            kTitleColour);
  const std::string date = entry_date_line(entry, frame.view.today, frame.view.lang);
  const float date_height = text_size(canvas, date, FontFamily::proportional, kDetailDateSize).y;
  draw_text(canvas, {66, 248 - date_height / 2}, date, FontFamily::proportional, kDetailDateSize,
            palette::gold);
}

// The lines of the entry in a scroll area; content coordinates are design units from the area's
// top-left corner.
void draw_body(const MainFrame& frame, const NewsEntry& entry) {
  const ScreenRect area = frame.canvas.at(kBody);
  ImGui::SetCursorScreenPos(area.min);
  // ImGui reads the padding when the child begins, so it can be popped right after. Zero lets the
  // content start at the area's corner.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
  ImGui::BeginChild("detail_body", {area.width(), area.height()}, false);
  ImGui::PopStyleVar();
  // A copy, because the buttons drawn later still need the frame's own list and origin. The
  // child's list is what clips the lines to the area.
  Canvas canvas = frame.canvas;
  canvas.list = ImGui::GetWindowDrawList();
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  // Moves the origin so that kBody's corner falls on the child's cursor, which ImGui shifts up as
  // the player scrolls. At scale 2 with the cursor at y 500 the origin becomes 500 - 278 * 2 =
  // -56, and a design y of 278 lands on 500 again.
  canvas.space.origin = {origin.x - kBody.x * canvas.space.scale,
                         origin.y - kBody.y * canvas.space.scale};

  float y = kBody.y;
  if (entry.lines.empty()) {
    const std::string_view none = text(TextKey::NoNews, frame.view.lang);
    draw_text(canvas, {kBody.x, y}, none, FontFamily::proportional, kBodyTextSize,
              palette::text_muted);
    y += text_size(canvas, none, FontFamily::proportional, kBodyTextSize).y;
  }
  // A single line reads as plain text without a bullet, except in an update, where even one line
  // is a list item.
  const bool bullets = entry.lines.size() > 1 || entry.tag == FeedTag::update;
  const float bullet_width =
      bullets ? text_width(canvas, kBullet, FontFamily::proportional, 13) + kBulletGap : 0;
  for (const std::string& line : entry.lines) {
    // Measured without wrapping, so this is the height of one row and the bullet centres on the
    // first row of a long line, not on the whole paragraph.
    const float line_height = text_size(canvas, line, FontFamily::proportional, kDetailLineSize).y;
    if (bullets) {
      const float bullet_height = text_size(canvas, kBullet, FontFamily::proportional, 13).y;
      draw_text(canvas, {kBody.x, y + (line_height - bullet_height) / 2}, kBullet,
                FontFamily::proportional, 13, palette::ember);
    }
    // The bullet's width comes off the wrap width as well as moving the text right, so wrapped
    // rows stay aligned beside it and end at the same right edge.
    const float wrap = kContentWidth - bullet_width;
    y += draw_wrapped_text(canvas, {kBody.x + bullet_width, y}, line, FontFamily::proportional,
                           kDetailLineSize, palette::text_light, wrap) +
         kRowGap;
  }
  // Tells the scroll area how tall its content is.
  ImGui::Dummy({canvas.len(kContentWidth), canvas.len(y - kBody.y)});
  // ImGui wants EndChild after each BeginChild, whatever that returned. The Dummy above has to
  // come before it to count towards the child's content.
  ImGui::EndChild();
}

void draw_buttons(const MainFrame& frame, const NewsEntry& entry) {
  const Lang lang = frame.view.lang;
  if (framed_button(frame.canvas, kBack, text(TextKey::Back, lang), {"detail_back"}, true)) {
    frame.state.detail_visible = false;
  }
  // An entry without an address, or with one the check turns down, gets no open button. The string
  // handed to the actions is the one the check returned, not the entry's own.
  const std::optional<std::string> url = entry.url ? is_safe_web_url(*entry.url) : std::nullopt;
  if (url &&
      framed_button(frame.canvas, kOpen, text(TextKey::OpenOnSite, lang), {"detail_open"}, true)) {
    frame.actions.open_url = *url;
  }
}

}  // namespace

void draw_news_detail(const MainFrame& frame) {
  const std::size_t selected = frame.state.carousel.position.selected;
  // The news list can shrink while the view is open. This also catches an empty list, and must
  // stay ahead of the indexing below.
  if (selected >= frame.view.news_entries.size()) {
    frame.state.detail_visible = false;
    return;
  }
  // Leaving is handled before any painting, so the panel is already gone in this frame; the back
  // button takes effect from the next one.
  if (clicked_outside(frame.canvas, kPanel) || escape_pressed()) {
    frame.state.detail_visible = false;
    return;
  }
  const NewsEntry& entry = frame.view.news_entries[selected];
  draw_panel(frame.canvas);
  draw_head(frame, entry);
  draw_body(frame, entry);
  draw_buttons(frame, entry);
}

}  // namespace quarnel

/*
 * Draws the client selector and its pop-up menu, and turns clicks into requests. The two share one
 * flag, menu_visible: the selector flips it, and the menu clears it on a choice or a click
 * outside. Choosing a client only records it in the frame's actions; the view that is being drawn
 * stays unchanged. Coordinates are in design units until the canvas converts them to screen
 * positions.
 */
#include "ui/client_selector.h"

#include <algorithm>
#include <array>

#include "ui/overlay_catcher.h"
#include "ui/status_figures.h"
#include "window/kit_text.h"
#include "window/kit_widgets.h"

namespace quarnel {
namespace {

constexpr DesignRect kSelector{680, 676, 220, 32};
// Placed 8 units above the selector, so its top is at 596. The height of 72 must stay equal to two
// rows of kRowHeight.
constexpr DesignRect kMenu{680, 676 - 8 - 72, 220, 72};
constexpr float kRowHeight = 36;
constexpr Colour kSelectorFill{24, 19, 17};

// The text is measured first because draw_text is given a top-left corner, while callers know only
// the vertical centre of the row. The font and size must match in both calls or the label sits off
// centre.
void draw_label_left(const Canvas& canvas, float left, float centre_y, std::string_view text,
                     Colour colour) {
  const float height = text_size(canvas, text, FontFamily::proportional, 14.5f).y;
  draw_text(canvas, {left, centre_y - height / 2}, text, FontFamily::proportional, 14.5f, colour);
}

// Three points form a downward arrowhead, as screen y grows downwards. The stroke scales with the
// canvas but is kept at 1.4 pixels or more, so it stays visible in a small window.
void draw_chevron(const Canvas& canvas) {
  const ImVec2 c = canvas.at(ImVec2{kSelector.right() - 18, kSelector.centre().y});
  const float dx = canvas.len(4.2f);
  const float dy = canvas.len(0.35f * 4.2f);
  const std::array<ImVec2, 3> points = {ImVec2{c.x - dx, c.y - dy}, ImVec2{c.x, c.y + dy},
                                        ImVec2{c.x + dx, c.y - dy}};
  canvas.list->AddPolyline(points.data(), static_cast<int>(points.size()),
                           to_imgui(palette::text_muted), 0,
                           std::max(canvas.len(0.32f * 4.2f), 1.4f));
}

}  // namespace

void draw_client_menu(const MainFrame& frame) {
  if (!frame.state.menu_visible) return;
  const Canvas& canvas = frame.canvas;
  const ScreenRect menu = canvas.at(kMenu);
  canvas.list->AddRectFilled(menu.min, menu.max, to_imgui(Colour{18, 14, 12}), canvas.len(8));
  canvas.list->AddRect(menu.min, menu.max, to_imgui(palette::gold), canvas.len(8), 0,
                       canvas.len(1));
  // Tested before the rows are drawn, and the early return means no row can also act on the click
  // that dismisses the menu.
  if (clicked_outside(canvas, kMenu)) {
    frame.state.menu_visible = false;
    return;
  }
  for (const ClientKind client : {ClientKind::main, ClientKind::unity}) {
    // The enum's value doubles as the row number and as part of the widget id, so main and unity
    // must be 0 and 1 for both rows to fall inside the menu.
    const int i = static_cast<int>(client);
    const DesignRect row{kMenu.x, kMenu.y + kRowHeight * static_cast<float>(i), kMenu.width,
                         kRowHeight};
    const Response response = hit_area(canvas, row, {"menu", i}, false);
    if (response.hovered) {
      const ScreenRect lit = canvas.at(row.shrunk(2));
      canvas.list->AddRectFilled(lit.min, lit.max, to_imgui(Colour{52, 32, 24}), canvas.len(6));
    }
    const bool current = client == frame.view.client;
    draw_label_left(canvas, row.x + 16, row.centre().y,
                    client_display_name(client, frame.view.lang),
                    current ? palette::gold : palette::text_light);
    if (response.clicked) {
      frame.state.menu_visible = false;
      // Picking the client already in use just closes the menu and requests no change.
      if (!current) frame.actions.choose_client = client;
    }
  }
}

void draw_client_selector(const MainFrame& frame) {
  const Canvas& canvas = frame.canvas;
  const AppView& view = frame.view;
  // Switching is held back while an update is busy, when there is no second client to pick, and
  // while an overlay covers the panel.
  const bool enabled = view.update_state != UpdateStateKind::busy && view.has_unity_client &&
                       !frame.state.overlay_visible();
  const Response response = sense_area(canvas, kSelector, {"client"}, !enabled);

  const ScreenRect area = canvas.at(kSelector);
  canvas.list->AddRectFilled(area.min, area.max, to_imgui(kSelectorFill), canvas.len(8));
  const Colour outline = response.hovered && enabled ? palette::gold : palette::bronze;
  canvas.list->AddRect(area.min, area.max, to_imgui(outline), canvas.len(8), 0, canvas.len(1));
  draw_label_left(
      canvas, kSelector.x + 16, kSelector.centre().y,
      fit_text(canvas, client_label(view), FontFamily::proportional, 14.5f, kSelector.width - 48),
      palette::text_soft);
  if (view.has_unity_client) draw_chevron(canvas);
  if (response.hovered) {
    ImGui::SetMouseCursor(enabled ? ImGuiMouseCursor_Hand : ImGuiMouseCursor_Arrow);
  }
  if (response.clicked) frame.state.menu_visible = !frame.state.menu_visible;
}

}  // namespace quarnel

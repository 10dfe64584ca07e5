#include "window/kit_tooltip.h"

#include <imgui.h>

#include <algorithm>

#include "window/kit_text.h"
#include "window/palette.h"

namespace quarnel {
namespace {

constexpr float kTextSize = 14;
constexpr float kPadX = 9;
constexpr float kPadY = 5;
// Below and right of the pointer's tip, clear of the arrow's body.
const ImVec2 kPointerGap{14, 20};
// The windows draw their own frame within 11 units of their edges; the plate stays inside it.
constexpr float kEdgeGap = 16;
constexpr Colour kPlate{18, 14, 12, 245};

}  // namespace

void themed_tooltip(const Canvas& canvas, std::string_view text) {
  if (text.empty()) return;
  const float scale = canvas.space.scale;
  const ImVec2 extent = text_size(canvas, text, FontFamily::proportional, kTextSize);
  const ImVec2 size{extent.x + 2 * kPadX, extent.y + 2 * kPadY};

  // The plate in design units, from the pointer; moved left or above it where the window's frame
  // would cut it.
  const ImVec2 pointer = ImGui::GetIO().MousePos;
  const ImVec2 at{(pointer.x - canvas.space.origin.x) / scale,
                  (pointer.y - canvas.space.origin.y) / scale};
  float left = at.x + kPointerGap.x;
  float top = at.y + kPointerGap.y;
  if (left + size.x > kDesignWidth - kEdgeGap) left = kDesignWidth - kEdgeGap - size.x;
  if (top + size.y > kDesignHeight - kEdgeGap) top = at.y - kEdgeGap - size.y;
  left = std::max(left, kEdgeGap);
  top = std::max(top, kEdgeGap);

  const Canvas above{ImGui::GetForegroundDrawList(), canvas.space, canvas.fonts, canvas.frame,
                     canvas.widgets};
  const ScreenRect plate = above.at(DesignRect{left, top, size.x, size.y});
  above.list->AddRectFilled(plate.min, plate.max, to_imgui(kPlate), above.len(6));
  above.list->AddRect(plate.min, plate.max, to_imgui(palette::bronze), above.len(6), 0,
                      above.len(1));
  draw_text(above, {left + kPadX, top + kPadY}, text, FontFamily::proportional, kTextSize,
            palette::text_light);
}

}  // namespace quarnel

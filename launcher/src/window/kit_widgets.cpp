/*
 * Turns rectangles on a canvas into widgets that react to the pointer and keyboard. All of them go
 * through one sensing step, which registers the rectangle with the toolkit, settles overlaps
 * through the canvas's widget record and fills in a response; the public functions add the cursor,
 * the frame, the label or the tooltip. Whether a drag was reported is kept in the toolkit's window
 * storage between frames.
 */
#include "window/kit_widgets.h"

#include <imgui_internal.h>

#include "window/gl_texture.h"
#include "window/kit_painters.h"
#include "window/kit_text.h"
#include "window/kit_tooltip.h"
#include "window/palette.h"

namespace quarnel {
namespace {

// Hashes the name, then the index within it, so widgets sharing a name differ by index. The end
// pointer is passed because a string_view need not end in a zero byte.
ImGuiID widget_id(WidgetId id) {
  ImGui::PushID(id.name.data(), id.name.data() + id.name.size());
  const ImGuiID result = ImGui::GetCurrentWindow()->GetID(id.index);
  ImGui::PopID();
  return result;
}

// Whether a drag of this press has been reported already; kept in the window's storage.
bool take_drag_start(ImGuiID id, bool held) {
  ImGuiStorage* storage = ImGui::GetStateStorage();
  const ImGuiID key = ImHashStr("drag", 0, id);
  // Letting go clears the mark, so the next press can report a drag again.
  if (!held) {
    storage->SetBool(key, false);
    return false;
  }
  if (!ImGui::IsMouseDragging(ImGuiMouseButton_Left) || storage->GetBool(key)) return false;
  storage->SetBool(key, true);
  return true;
}

Response sense(const Canvas& canvas, const DesignRect& rect, WidgetId widget, bool blocked) {
  ImGuiContext& context = *ImGui::GetCurrentContext();
  const ScreenRect area = canvas.at(rect);
  const ImRect box(area.min, area.max);
  const ImGuiID id = widget_id(widget);
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  // Asked before this widget's own rectangle is added to the record below.
  const bool on_top = canvas.widgets == nullptr || canvas.widgets->on_top(id, mouse);
  if (canvas.widgets != nullptr) canvas.widgets->add(id, area.min, area.max);

  Response response;
  response.centre = area.centre();
  if (blocked) {
    ImGui::ItemAdd(box, id, nullptr,
                   ImGuiItemFlags_Disabled | ImGuiItemFlags_NoNav | ImGuiItemFlags_NoTabStop);
    // A widget blocked in the middle of a press lets go of it; otherwise it would stay the active
    // one and keep others from reacting.
    if (context.ActiveId == id) ImGui::ClearActiveID();
    // The button logic is skipped here, so hovering is worked out by hand, and not reported while
    // another widget is being pressed.
    response.hovered =
        on_top && box.Contains(mouse) && ImGui::IsWindowHovered() && context.ActiveId == 0;
    return response;
  }
  ImGui::ItemAdd(box, id);
  // A widget being pressed keeps running even when something covers it, so that the release still
  // reaches it.
  if (on_top || context.ActiveId == id) {
    response.clicked = ImGui::ButtonBehavior(box, id, &response.hovered, &response.held);
    response.hovered = response.hovered && on_top;
  }
  response.drag_started = take_drag_start(id, response.held);
  return response;
}

}  // namespace

Response sense_area(const Canvas& canvas, const DesignRect& rect, WidgetId id, bool blocked) {
  return sense(canvas, rect, id, blocked);
}

Response hit_area(const Canvas& canvas, const DesignRect& rect, WidgetId id, bool blocked) {
  const Response response = sense(canvas, rect, id, blocked);
  if (response.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  return response;
}

bool framed_button(const Canvas& canvas, const DesignRect& rect, std::string_view label,
                   WidgetId id, bool enabled) {
  const Response response = sense(canvas, rect, id, !enabled);
  Colour tint{120, 120, 120};
  if (enabled) tint = response.hovered ? Colour{255, 235, 215} : palette::white;
  nine_slice(canvas, rect, tint);
  draw_text_centred(canvas, rect.centre(), label, FontFamily::proportional, 14.5f,
                    enabled ? palette::text_light : palette::text_muted);
  if (enabled && response.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  return enabled && response.clicked;
}

Response title_button(const Canvas& canvas, const DesignRect& rect, WidgetId id,
                      std::string_view tooltip, bool overlay_visible) {
  // A blocked button still reports hovering, so its tooltip and highlight appear, but never a
  // click.
  const bool blocked = overlay_visible && id.name != "closeb";
  const Response response = hit_area(canvas, rect, id, blocked);
  if (response.hovered) {
    themed_tooltip(canvas, tooltip);
    // Premultiplied grey: lightens what lies beneath instead of greying it.
    const ScreenRect area = canvas.at(rect);
    // The blend state applies to everything drawn after it, so it is reset right after the
    // highlight.
    canvas.list->AddCallback(premultiplied_blend, nullptr);
    canvas.list->AddRectFilled(area.min, area.max, IM_COL32(66, 66, 66, 14), canvas.len(6.0f));
    canvas.list->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
  }
  return response;
}

}  // namespace quarnel

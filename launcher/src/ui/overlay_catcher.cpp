/*
 * Tells an overlay when to dismiss itself, from the mouse and keyboard state ImGui holds for the
 * current frame.
 */
#include "ui/overlay_catcher.h"

#include <imgui.h>

namespace quarnel {
namespace {

constexpr DesignRect kCloseButton{1214, 20, 28, 28};

}  // namespace

bool clicked_outside(const Canvas& canvas, const DesignRect& kept) {
  // The press may already have made a widget active, which would otherwise make the window count
  // as not hovered.
  if (!ImGui::IsMouseClicked(ImGuiMouseButton_Left) ||
      !ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem |
                              ImGuiHoveredFlags_ChildWindows)) {
    return false;
  }
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  return !canvas.at(kept).contains(mouse) && !canvas.at(kCloseButton).contains(mouse);
}

bool escape_pressed() { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false); }

}  // namespace quarnel

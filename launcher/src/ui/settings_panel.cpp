#include "ui/settings_panel.h"

#include <imgui.h>

#include "text/interface_texts.h"
#include "window/kit_text.h"

namespace quarnel {
namespace {

constexpr DesignRect kPanel{390, 150, 500, 460};
// The title bar's close button keeps working above the click catcher.
constexpr DesignRect kCloseButton{1214, 20, 28, 28};

bool clicked_outside(const Canvas& canvas) {
  if (!ImGui::IsMouseClicked(ImGuiMouseButton_Left) ||
      !ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem)) {
    return false;
  }
  const ImVec2 mouse = ImGui::GetIO().MousePos;
  return !canvas.at(kPanel).contains(mouse) && !canvas.at(kCloseButton).contains(mouse);
}

}  // namespace

void draw_settings_panel(const MainFrame& frame) {
  const Canvas& canvas = frame.canvas;
  const bool escape = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
  if (clicked_outside(canvas) || escape) {
    frame.state.settings_visible = false;
    return;
  }
  const ScreenRect window = canvas.at(DesignRect{0, 0, kDesignWidth, kDesignHeight});
  canvas.list->AddRectFilled(window.min, window.max, IM_COL32(0, 0, 0, 160));
  const ScreenRect panel = canvas.at(kPanel);
  canvas.list->AddRectFilled(panel.min, panel.max, to_imgui(palette::background), canvas.len(12));
  canvas.list->AddRect(panel.min, panel.max, to_imgui(palette::bronze), canvas.len(12), 0,
                       canvas.len(1.6f));
  const ImVec2 heading =
      text_size(canvas, text(TextKey::Settings, frame.view.lang), FontFamily::title, 20);
  draw_text(canvas, {416, 184 - heading.y / 2}, text(TextKey::Settings, frame.view.lang),
            FontFamily::title, 20, palette::text_light);
}

}  // namespace quarnel

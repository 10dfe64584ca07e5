#include "window/screen_panel.h"

#include <imgui.h>

namespace quarnel {

// The panel draws no background of its own: the frame starts cleared to the background colour,
// and a software renderer pays for every layer over the whole window.
DesignSpace begin_screen_panel(const char* name, float margin) {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos({0, 0});
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {margin, margin});
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  constexpr ImGuiWindowFlags kFlags =
      ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
      ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse |
      ImGuiWindowFlags_NoBackground;
  ImGui::Begin(name, nullptr, kFlags);
  ImGui::PopStyleVar(3);
  return design_space_for(ImGui::GetWindowPos(), ImGui::GetWindowWidth());
}

void end_screen_panel() { ImGui::End(); }

}  // namespace quarnel

#pragma once

#include <imgui.h>

#include <cstdint>
#include <vector>

#include "window/fonts.h"
#include "window/look.h"

namespace quarnel {

// A toolkit context without a window: a 1280 x 800 display and a built font atlas. The system
// fallback font stands in for both faces.
class ToolkitContext {
 public:
  ToolkitContext() : context_(ImGui::CreateContext()), font_bytes_(read_fallback_font()) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = {1280, 800};
    io.DeltaTime = 1.0f / 60.0f;
    resources_.alegreya_font = font_bytes_;
    resources_.cinzel_font = font_bytes_;
    fonts_ = install_look(resources_);
    if (fonts_.empty()) io.Fonts->AddFontDefault();
    io.Fonts->Build();
  }
  ~ToolkitContext() { ImGui::DestroyContext(context_); }
  ToolkitContext(const ToolkitContext&) = delete;
  ToolkitContext& operator=(const ToolkitContext&) = delete;

  const FontSet& fonts() const { return fonts_; }
  bool has_fonts() const { return !fonts_.empty(); }

 private:
  ImGuiContext* context_;
  std::vector<std::uint8_t> font_bytes_;
  LookResources resources_;
  FontSet fonts_;
};

}  // namespace quarnel

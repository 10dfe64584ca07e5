#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include "resources/embedded.h"
#include "window/fonts.h"
#include "window/glyph_set.h"
#include "window/look.h"

namespace quarnel {

// A toolkit context without a window: a 1280 x 800 display and a built font atlas. The embedded
// fallback face stands in for both faces.
class ToolkitContext {
 public:
  ToolkitContext() : context_(ImGui::CreateContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = {1280, 800};
    io.DeltaTime = 1.0f / 60.0f;
    resources_.alegreya_font = resources::fallback_font();
    resources_.cinzel_font = resources::fallback_font();
    fonts_ = install_look(resources_, glyphs_);
    if (fonts_.empty()) io.Fonts->AddFontDefault();
    io.Fonts->Build();
  }
  ~ToolkitContext() { ImGui::DestroyContext(context_); }
  ToolkitContext(const ToolkitContext&) = delete;
  ToolkitContext& operator=(const ToolkitContext&) = delete;

  const FontSet& fonts() const { return fonts_; }
  bool has_fonts() const { return !fonts_.empty(); }

  // Fails the test for every text size a screen drew with that is not baked: it was drawn as a
  // larger size scaled down, blurred.
  void expect_only_baked_sizes() const {
    for (const FontSize& asked : fonts_.unbaked()) {
      ADD_FAILURE() << (asked.family == FontFamily::title ? "title" : "proportional") << " text at "
                    << asked.size << " px is not baked";
    }
  }

 private:
  ImGuiContext* context_;
  LookResources resources_;
  GlyphSet glyphs_;
  FontSet fonts_;
};

}  // namespace quarnel

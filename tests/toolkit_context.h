#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <optional>

#include "resources/embedded.h"
#include "window/design_space.h"
#include "window/fonts.h"
#include "window/glyph_set.h"
#include "window/look.h"
#include "window/window_scale.h"

namespace quarnel {

// A toolkit context without a window: the display of a 1280 x 800 window opened at a display
// scale (as the program sizes it) and a font atlas built at the window's design scale, or at
// another one. The embedded fallback face stands in for both faces.
class ToolkitContext {
 public:
  explicit ToolkitContext(float display_scale = 1.0f, std::optional<float> baked_scale = {})
      : context_(ImGui::CreateContext()), assets_(stand_in_assets()), glyphs_(assets_) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    const WindowScale window = window_scale(1280, 800, display_scale, 0, 0);
    io.DisplaySize = {static_cast<float>(window.width), static_cast<float>(window.height)};
    io.DeltaTime = 1.0f / 60.0f;
    scale_ = design_scale_for(io.DisplaySize.x);
    fonts_ = install_look(glyphs_, baked_scale.value_or(scale_));
    if (fonts_.empty()) io.Fonts->AddFontDefault();
    io.Fonts->Build();
  }
  ~ToolkitContext() { ImGui::DestroyContext(context_); }
  ToolkitContext(const ToolkitContext&) = delete;
  ToolkitContext& operator=(const ToolkitContext&) = delete;

  const FontSet& fonts() const { return fonts_; }
  // The design scale of the display: screen pixels per design unit.
  float scale() const { return scale_; }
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
  static LookAssets stand_in_assets() {
    LookAssets assets;
    assets.alegreya_font = resources::fallback_font();
    assets.cinzel_font = resources::fallback_font();
    return assets;
  }

  ImGuiContext* context_;
  LookAssets assets_;
  float scale_ = 1.0f;
  GlyphSet glyphs_;
  FontSet fonts_;
};

}  // namespace quarnel

/*
 * Prepares the glyphs and fonts for one message, then runs a small window that lays the message
 * out anew in each frame, in design units that the canvas scales to pixels.
 */
#include "window/error_window.h"

#include <imgui.h>

#include "window/canvas.h"
#include "window/glyph_set.h"
#include "window/palette.h"
#include "window/screen_panel.h"
#include "window/system_window.h"
#include "window/wrapped_text.h"

namespace quarnel {
namespace {

constexpr float kMargin = 8.0f;

}  // namespace

void draw_error_content(std::string_view message, const FontSet& fonts, float scale) {
  begin_screen_panel("error", kMargin * scale);
  // The message's own design space: from the panel's inner corner, at the window's scale.
  Canvas canvas;
  canvas.list = ImGui::GetWindowDrawList();
  canvas.space = {ImGui::GetCursorScreenPos(), scale};
  canvas.fonts = &fonts;
  // Pixels back to design units: 600 pixels at scale 1.5 give 400.
  const float width = ImGui::GetContentRegionAvail().x / scale;
  const float height = draw_wrapped_text(canvas, {0, 0}, message, FontFamily::proportional,
                                         kBodyTextSize, palette::error_red, width);
  // Drawing through the draw list moves no cursor, so this item tells the panel how large the
  // content is.
  ImGui::Dummy({width * scale, height * scale});
  end_screen_panel();
}

Result<void, std::string> run_error_window(std::string_view message, const LookAssets& assets) {
  auto window = SystemWindow::open(error_window_options(), assets.window_icon_rgba);
  if (!window) return fail(window.error());
  GlyphSet glyphs(assets);
  // The message's characters must be in the set before install_look makes the fonts from it.
  glyphs.add_text(message);
  const float scale = (*window)->design_scale();
  const FontSet fonts = install_look(glyphs, scale);
  (*window)->run([message, &fonts, scale]() -> std::optional<std::chrono::milliseconds> {
    draw_error_content(message, fonts, scale);
    return std::nullopt;
  });
  return {};
}

}  // namespace quarnel

#include "window/error_window.h"

#include <imgui.h>

#include "window/glyph_set.h"
#include "window/native_window.h"
#include "window/palette.h"
#include "window/screen_panel.h"

namespace quarnel {
namespace {

constexpr float kMargin = 8.0f;

}  // namespace

void draw_error_content(std::string_view message, float scale) {
  begin_screen_panel("error", kMargin * scale);
  const Colour red = palette::error_red;
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(red.r, red.g, red.b, red.a));
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(message.data(), message.data() + message.size());
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
  end_screen_panel();
}

Result<void, std::string> run_error_window(std::string_view message,
                                           const LookResources& resources) {
  auto window = NativeWindow::open(error_window_options(), resources.window_icon_rgba);
  if (!window) return fail(window.error());
  GlyphSet glyphs;
  glyphs.add_text(message);
  const float scale = (*window)->design_scale();
  install_look(resources, glyphs, scale);
  (*window)->run([message, scale]() -> std::optional<std::chrono::milliseconds> {
    draw_error_content(message, scale);
    return std::nullopt;
  });
  return {};
}

}  // namespace quarnel

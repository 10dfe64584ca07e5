// Prints how long the windows' font atlas takes to make with the launcher's fonts and sizes, and
// how large it is: with Latin and the launcher's punctuation only (before a window's first
// frame), and again with a news text of symbols, emoji and other scripts added (when such news
// arrive); at 96 DPI and for windows at 1.5 and 2 times that scale. Then how long the same atlas
// takes to restore from the bytes of its cache file instead, and how large that file is.
#include <imgui.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "program/built_in_assets.h"
#include "window/atlas_file.h"
#include "window/cached_atlas.h"
#include "window/glyph_set.h"
#include "window/look.h"

namespace {

double milliseconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Registers the launcher's fonts in a new toolkit context; the caller destroys it.
ImGuiContext* context_with_fonts(const quarnel::GlyphSet& glyphs, float scale) {
  ImGuiContext* context = ImGui::CreateContext();
  ImGui::SetCurrentContext(context);
  static_cast<void>(quarnel::install_look(glyphs, scale));
  return context;
}

void measure(const char* what, std::string_view news, float scale) {
  const quarnel::LookAssets assets = quarnel::built_in_assets();
  quarnel::GlyphSet glyphs(assets);
  glyphs.add_text(news);
  ImGuiContext* context = ImGui::CreateContext();
  ImGui::SetCurrentContext(context);
  auto start = std::chrono::steady_clock::now();
  static_cast<void>(quarnel::install_look(glyphs, scale));
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  const bool built = quarnel::build_atlas(atlas);
  const double baking = milliseconds_since(start);
  int glyph_count = 0;
  for (const ImFont* font : atlas.Fonts) glyph_count += font->Glyphs.Size;
  std::printf("%s at scale %.2f: %s in %.1f ms, %d glyphs in %d fonts, atlas %d x %d\n", what,
              static_cast<double>(scale), built ? "built" : "FAILED", baking, glyph_count,
              atlas.Fonts.Size, atlas.TexWidth, atlas.TexHeight);
  const std::string file = quarnel::encode_atlas(atlas, quarnel::atlas_inputs_key(atlas));
  ImGui::DestroyContext(context);

  context = context_with_fonts(glyphs, scale);
  start = std::chrono::steady_clock::now();
  ImFontAtlas& restored = *ImGui::GetIO().Fonts;
  const bool taken = quarnel::restore_atlas(restored, file, quarnel::atlas_inputs_key(restored));
  std::printf("  the same from its cache file of %.1f MiB: %s in %.1f ms\n",
              static_cast<double>(file.size()) / (1 << 20), taken ? "restored" : "REFUSED",
              milliseconds_since(start));
  ImGui::DestroyContext(context);
}

}  // namespace

int main() {
  constexpr std::string_view kNews =
      "\xE2\x98\x85\xE2\x98\x86\xE2\x86\x92\xE2\x87\x92\xE2\x9C\x93\xE2\x99\xA5\xE2\x9A\x94"
      "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89\xF0\x9F\x94\xA5\xCE\xA9\xD0\x96 Festa de S\xC3\xA3o "
      "Jo\xC3\xA3o \xE2\x80\x94 \xC5\x81\xC3\xB3"
      "d\xC5\xBA "
      "\xE6\x96\xB0\xE3\x81\x97\xE3\x81\x84\xE3\x82\xA2\xED\x95\x9C";
  for (const float scale : {1.0f, 1.5f, 2.0f}) {
    measure("font atlas, Latin only", "", scale);
    measure("font atlas with a news text added", kNews, scale);
  }
  return 0;
}

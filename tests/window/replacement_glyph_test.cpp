#include "window/replacement_glyph.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <vector>

#include "resources/embedded.h"

namespace quarnel {
namespace {

// What a text of one character looks like in a font: the glyph drawn and the advance.
struct Drawn {
  float u0, v0, u1, v1, advance, width;
};

Drawn drawn(const ImFont& font, ImWchar c) {
  const ImFontGlyph* glyph = font.FindGlyph(c);
  EXPECT_NE(glyph, nullptr);
  char utf8[5] = {};
  ImTextCharToUtf8(utf8, c);
  const float width = font.CalcTextSizeA(font.FontSize, 1e9f, 0, utf8).x;
  return {glyph->U0, glyph->V0, glyph->U1, glyph->V1, font.GetCharAdvance(c), width};
}

// The replacement glyph moved out of the tables: U+FFFD, a character the font lacks and DEL
// draw the same glyph with the same advance as before, the tables end below U+FFFD, and the
// font's own characters are untouched.
TEST(ReplacementGlyph, DrawsEveryTextAsBeforeWithShortTables) {
  ImGuiContext* context = ImGui::CreateContext();
  ImGui::SetCurrentContext(context);
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  const std::span<const std::uint8_t> face = resources::fallback_font();
  static const ImWchar ranges[] = {0x20, 0x7E, 0xA0, 0x17F, 0x2026, 0x2026, 0xFFFD, 0xFFFD, 0};
  ImFontConfig config;
  config.FontDataOwnedByAtlas = false;
  ImFont* font = atlas.AddFontFromMemoryTTF(const_cast<std::uint8_t*>(face.data()),
                                            static_cast<int>(face.size()), 14.0f, &config, ranges);
  ASSERT_TRUE(atlas.Build());
  ASSERT_NE(font->FindGlyphNoFallback(0xFFFD), nullptr);
  const std::vector<ImWchar> checked = {0xFFFD, 0x4E00, 0x7F, 'A', 0x17E, 0x2026};
  std::vector<Drawn> before;
  for (const ImWchar c : checked) before.push_back(drawn(*font, c));

  make_replacement_glyph_the_fallback(atlas);

  EXPECT_LT(font->IndexLookup.Size, 0x3000);
  for (std::size_t i = 0; i < checked.size(); ++i) {
    const Drawn after = drawn(*font, checked[i]);
    EXPECT_EQ(after.u0, before[i].u0) << std::hex << checked[i];
    EXPECT_EQ(after.v0, before[i].v0) << std::hex << checked[i];
    EXPECT_EQ(after.u1, before[i].u1) << std::hex << checked[i];
    EXPECT_EQ(after.v1, before[i].v1) << std::hex << checked[i];
    EXPECT_EQ(after.advance, before[i].advance) << std::hex << checked[i];
    EXPECT_EQ(after.width, before[i].width) << std::hex << checked[i];
  }
  ImGui::DestroyContext(context);
}

}  // namespace
}  // namespace quarnel

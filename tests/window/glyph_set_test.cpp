#include "window/glyph_set.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/utf8.h"
#include "program/built_in_look.h"
#include "window/look.h"

namespace quarnel {
namespace {

bool has_range(const GlyphSet& glyphs, unsigned first, unsigned last) {
  for (const ImWchar* r = glyphs.ranges(); r[0] != 0; r += 2) {
    if (r[0] == first && r[1] == last) return true;
  }
  return false;
}

TEST(GlyphSet, GrowsOnlyByCharactersOutsideLatinAndItsPunctuation) {
  GlyphSet glyphs;
  EXPECT_FALSE(
      glyphs.add_text("Atualiza\xC3\xA7\xC3\xA3o \xE2\x80\x94 \xE2\x80\x9C"
                      "ok\xE2\x80\x9D\xE2\x80\xA6"));
  EXPECT_FALSE(glyphs.add_text("tab\there\nand a bell \x07"));
  EXPECT_TRUE(glyphs.add_text("\xE2\x86\x92 \xE2\x98\x85 \xE2\x86\x91"));  // → ★ ↑
  EXPECT_FALSE(glyphs.add_text("\xE2\x98\x85\xE2\x86\x92"));               // nothing new
  EXPECT_EQ(glyphs.added(), (std::set<char32_t>{0x2191, 0x2192, 0x2605}));
  // Neighbours share one range.
  EXPECT_TRUE(has_range(glyphs, 0x2191, 0x2192));
  EXPECT_TRUE(has_range(glyphs, 0x2605, 0x2605));
}

// The news may hold emoji, arrows, stars, symbols and CJK: body and title text find a glyph for
// each in the embedded faces (not the missing-glyph mark).
TEST(GlyphSet, NewsSymbolsAndEmojiHaveGlyphsInBodyAndTitleText) {
  ImGuiContext* context = ImGui::CreateContext();
  const LookResources resources = built_in_look();
  const std::string news =
      "\xE2\x98\x85\xE2\x98\x86\xE2\x86\x92\xE2\x87\x92\xE2\x9C\x93\xE2\x99\xA5\xE2\x9A\x94"
      "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89\xF0\x9F\x94\xA5\xCE\xA9\xD0\x96"  // ★☆→⇒✓♥⚔😀🎉🔥ΩЖ
      "\xE6\x96\xB0\xE3\x81\x97\xE3\x81\x84\xE3\x82\xA2\xED\x95\x9C";  // 新しいア한
  GlyphSet glyphs;
  ASSERT_TRUE(glyphs.add_text(news));
  const FontSet fonts = install_look(resources, glyphs, 1.0f);
  ASSERT_TRUE(ImGui::GetIO().Fonts->Build());
  for (const FontChoice choice :
       {fonts.pick(FontFamily::proportional, 13.5f), fonts.pick(FontFamily::title, 12.5f)}) {
    ASSERT_NE(choice.font, nullptr);
    for (char32_t c : decode_utf8_lossy(news)) {
      EXPECT_NE(choice.font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
          << "U+" << std::hex << static_cast<unsigned>(c);
    }
  }
  ImGui::DestroyContext(context);
}

}  // namespace
}  // namespace quarnel

#include "window/glyph_set.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/utf8.h"
#include "program/built_in_assets.h"
#include "window/atlas_file.h"
#include "window/cached_atlas.h"
#include "window/look.h"
#include "window/text_line.h"
#include "window/text_runs.h"

namespace quarnel {
namespace {

bool has_range(const ImWchar* ranges, unsigned first, unsigned last) {
  for (const ImWchar* r = ranges; r != nullptr && r[0] != 0; r += 2) {
    if (r[0] == first && r[1] == last) return true;
  }
  return false;
}

// The face order of both families with all the embedded faces.
constexpr std::size_t kProportionalFallback = 1;  // alegreya, DejaVu, Symbola, WenQuanYi
constexpr std::size_t kTitleBody = 1;             // cinzel, alegreya, DejaVu, Symbola, WenQuanYi
constexpr std::size_t kTitleFallback = 2;

TEST(GlyphSet, GrowsOnlyByCharactersTheFirstFacesDoNotDrawFromTheirFixedSet) {
  const LookAssets assets = built_in_assets();
  GlyphSet glyphs(assets);
  EXPECT_EQ(glyphs.ranges(FontFamily::proportional, 2), nullptr);  // nothing for Symbola yet
  EXPECT_FALSE(
      glyphs.add_text("Atualiza\xC3\xA7\xC3\xA3o \xE2\x80\x94 \xE2\x80\x9C"
                      "ok\xE2\x80\x9D\xE2\x80\xA6"));
  EXPECT_FALSE(glyphs.add_text("tab\there\nand a bell \x07"));
  EXPECT_TRUE(glyphs.add_text("\xE2\x86\x92 \xE2\x98\x85 \xE2\x86\x91"));  // → ★ ↑
  EXPECT_FALSE(glyphs.add_text("\xE2\x98\x85\xE2\x86\x92"));               // nothing new
  EXPECT_TRUE(glyphs.added().contains(0x2192));
  // Arrows and the star are drawn by the fallback face in both families; neighbours share one
  // range.
  const ImWchar* fallback = glyphs.ranges(FontFamily::proportional, kProportionalFallback);
  EXPECT_TRUE(has_range(fallback, 0x2191, 0x2192));
  EXPECT_TRUE(has_range(fallback, 0x2605, 0x2605));
  EXPECT_TRUE(has_range(glyphs.ranges(FontFamily::title, kTitleFallback), 0x2191, 0x2192));
}

// Registers news texts with the embedded faces, bakes them and lays them out as the screens do.
class BakedNewsTest : public ::testing::Test {
 protected:
  void bake(const std::vector<std::string>& texts,
            const std::optional<AddedTextSizes>& sizes = std::nullopt) {
    for (const std::string& text : texts) glyphs.add_text(text);
    fonts = sizes ? install_look(glyphs, 1.0f, *sizes) : install_look(glyphs, 1.0f);
    ASSERT_TRUE(build_atlas(*ImGui::GetIO().Fonts));
  }

  // The runs of a text laid out in a family, with the face of each.
  std::vector<std::pair<std::size_t, std::u32string>> runs(const std::string& text,
                                                           FontFamily family, float size) {
    const FontChoice font = fonts.pick(family, size);
    const BakedCoverage coverage(*font.faces);
    const std::vector<char32_t> decoded = decode_utf8_lossy(text);
    const std::u32string line(decoded.begin(), decoded.end());
    std::vector<std::pair<std::size_t, std::u32string>> result;
    for (const TextRun& run : display_runs(line, paragraph_direction(line), coverage)) {
      result.emplace_back(run.face, run.text);
    }
    return result;
  }

  // Fails for every character of the text that is drawn without a glyph of its own.
  void expect_every_glyph_baked(const std::string& text, FontFamily family, float size) {
    const FontChoice font = fonts.pick(family, size);
    for (const auto& [face, run] : runs(text, family, size)) {
      const ImFont* face_font = font.faces->faces[face];
      ASSERT_NE(face_font, nullptr) << text;
      for (char32_t c : run) {
        EXPECT_NE(face_font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
            << text << ": U+" << std::hex << static_cast<unsigned>(c);
      }
    }
  }

  ImGuiContext* context = ImGui::CreateContext();
  LookAssets assets = built_in_assets();
  GlyphSet glyphs{assets};
  FontSet fonts;

  ~BakedNewsTest() override { ImGui::DestroyContext(context); }
};

// The news may hold emoji, arrows, stars, symbols and CJK: body and title text find a glyph for
// each in the embedded faces (not the missing-glyph mark).
TEST_F(BakedNewsTest, SymbolsEmojiAndOtherScriptsHaveGlyphsInBodyAndTitleText) {
  const std::string news =
      "\xE2\x98\x85\xE2\x98\x86\xE2\x86\x92\xE2\x87\x92\xE2\x9C\x93\xE2\x99\xA5\xE2\x9A\x94"
      "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89\xF0\x9F\x94\xA5\xCE\xA9\xD0\x96"  // ★☆→⇒✓♥⚔😀🎉🔥ΩЖ
      "\xE6\x96\xB0\xE3\x81\x97\xE3\x81\x84\xE3\x82\xA2\xED\x95\x9C";  // 新しいア한
  const std::string hebrew = "גרסה 2.5 זמינה (בדיקה)";
  const std::string arabic = "تحديث جديد للعبة، لا تفوته ١٢";
  ASSERT_NO_FATAL_FAILURE(bake({news, hebrew, arabic}));
  for (const std::string& text : {news, hebrew, arabic}) {
    expect_every_glyph_baked(text, FontFamily::proportional, 13.5f);
    expect_every_glyph_baked(text, FontFamily::title, 12.5f);
  }
  // Shortened with "…", a right-to-left title still finds every glyph in its face.
  expect_every_glyph_baked(arabic + "\xE2\x80\xA6", FontFamily::title, 22);
}

// What only the news bring is baked at the sizes news are drawn in; the launcher's own texts
// find their glyphs at every size.
TEST_F(BakedNewsTest, AddedCharactersAreBakedAtTheGivenSizesAlone) {
  const std::string news = "\u2605 \U0001F600 \u65B0 \u0416 \u03A9";  // ★ 😀 新 Ж Ω
  const std::string own = "Atualiza\u00E7\u00E3o \u2014 \u201Cok\u201D\u2026";
  ASSERT_NO_FATAL_FAILURE(bake({news}, AddedTextSizes{{13.5f}, {22}}));
  expect_every_glyph_baked(news, FontFamily::proportional, 13.5f);
  expect_every_glyph_baked(news, FontFamily::title, 22);
  for (const auto& [family, size] :
       {std::pair{FontFamily::proportional, 14.0f}, std::pair{FontFamily::title, 12.5f}}) {
    expect_every_glyph_baked(own, family, size);
    const FaceFonts& faces = *fonts.pick(family, size).faces;
    for (const char32_t c : {U'\u2605', U'\U0001F600', U'\u65B0', U'\u0416', U'\u03A9'}) {
      for (const ImFont* face : faces.faces) {
        if (face == nullptr) continue;
        EXPECT_EQ(face->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr)
            << "U+" << std::hex << static_cast<unsigned>(c) << " at " << size;
      }
    }
  }
}

TEST_F(BakedNewsTest, EachWordIsDrawnInOneFaceAndEveryArrowInTheSameOne) {
  const std::string greek = "Ενημέρωση 2.5";
  const std::string russian = "Новости недели";
  const std::string arrows = "→ ← ↑ ↓ ⇒ ➜ ↔";
  ASSERT_NO_FATAL_FAILURE(bake({greek, russian, arrows}));
  using Runs = std::vector<std::pair<std::size_t, std::u32string>>;
  // Cinzel has a few Greek letters and the digits: the whole title is Alegreya's.
  EXPECT_EQ(runs(greek, FontFamily::title, 22), (Runs{{kTitleBody, U"Ενημέρωση 2.5"}}));
  EXPECT_EQ(runs(russian, FontFamily::title, 22), (Runs{{kTitleBody, U"Новости недели"}}));
  EXPECT_EQ(runs(greek, FontFamily::proportional, 15.5f), (Runs{{0, U"Ενημέρωση 2.5"}}));
  // Alegreya's own four arrows are not used: they would be smaller than the others.
  EXPECT_EQ(runs(arrows, FontFamily::proportional, 15.5f),
            (Runs{{kProportionalFallback, U"→ ← ↑ ↓ ⇒ ➜ ↔"}}));
}

// A stock widget (the folder field) writes with the first face alone; what that lacks shows the
// replacement glyph, as in runs, not a question mark.
TEST_F(BakedNewsTest, TheFirstFaceFallsBackToTheReplacementGlyph) {
  ASSERT_NO_FATAL_FAILURE(bake({}));
  for (const FontFamily family : {FontFamily::proportional, FontFamily::title}) {
    const ImFont* first = fonts.pick(family, 14).font;
    EXPECT_EQ(first->FallbackChar, 0x7F);
    EXPECT_NE(first->FindGlyphNoFallback(0x7F), nullptr);
  }
}

// The atlas file of the launcher's own texts is not taken for one whose news moved a word to
// another face, although no face gained a range of the fixed set.
TEST(GlyphSet, TheAtlasKeyChangesWhenATextBringsAFaceGlyphs) {
  const LookAssets assets = built_in_assets();
  const auto key_with = [&assets](std::string_view news) {
    ImGuiContext* context = ImGui::CreateContext();
    GlyphSet glyphs(assets);
    glyphs.add_text(news);
    static_cast<void>(install_look(glyphs, 1.0f));
    const std::uint64_t key = atlas_inputs_key(*ImGui::GetIO().Fonts);
    ImGui::DestroyContext(context);
    return key;
  };
  const std::uint64_t own = key_with("");
  EXPECT_EQ(key_with("Atualiza\xC3\xA7\xC3\xA3o"), own);
  // Cinzel lacks "ĉ": the word is Alegreya's in titles.
  EXPECT_NE(key_with("Bonvenon \xC4\x89"
                     "e ni"),
            own);
}

}  // namespace
}  // namespace quarnel

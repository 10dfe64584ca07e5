#include "window/replacement_glyph.h"

namespace quarnel {
namespace {

constexpr unsigned kReplacement = 0xFFFD;
// A control character: the glyph set never holds it, and a text that does is drawn with the
// fallback glyph either way.
constexpr unsigned kKeptUnder = 0x7F;

}  // namespace

void make_replacement_glyph_the_fallback(ImFontAtlas& atlas) {
  for (ImFont* font : atlas.Fonts) {
    // A face with a glyph of its own there keeps everything as it is.
    if (font->FindGlyphNoFallback(static_cast<ImWchar>(kKeptUnder)) != nullptr) continue;
    bool moved = false;
    for (ImFontGlyph& glyph : font->Glyphs) {
      if (glyph.Codepoint != kReplacement) continue;
      glyph.Codepoint = kKeptUnder;
      moved = true;
    }
    if (!moved) continue;
    font->FallbackChar = static_cast<ImWchar>(kKeptUnder);
    font->BuildLookupTable();
  }
}

}  // namespace quarnel

#pragma once

#include <vector>

#include "window/fonts.h"
#include "window/glyph_set.h"
#include "window/look_assets.h"

struct ImGuiStyle;

namespace quarnel {

// The toolkit's body size of the proportional family.
inline constexpr float kBodyTextSize = 14.0f;

// Registers the fonts and families in the current toolkit context's atlas, each face of a family
// at each size a font of its own with the glyphs the set gives it (the first face of the
// proportional family at the body size becomes the default font), and applies the theme. Every size
// is baked at the window's design scale (design_scale_for), the scale the screens multiply their
// sizes by, so that text is drawn at a baked size at any display scale. Call before a window's
// first frame, and again on a cleared atlas when the glyphs grow; the faces of the glyph set must
// outlive the atlas.
FontSet install_look(const GlyphSet& glyphs, float scale);

// The design sizes, of each family, that the texts added to the glyph set are drawn in. The
// faces hold the added characters at these sizes only; at every other size they hold the
// launcher's own characters alone. Each face at each size keeps a lookup table as long as its
// highest character, so a symbol or emoji in a news text baked at all 21 sizes made some 30 MiB.
struct AddedTextSizes {
  std::vector<float> proportional;
  std::vector<float> title;
};
FontSet install_look(const GlyphSet& glyphs, float scale, const AddedTextSizes& added);

// The toolkit's dark theme with the launcher's changes, its sizes at the scale.
void apply_theme(ImGuiStyle& style, float scale);

}  // namespace quarnel

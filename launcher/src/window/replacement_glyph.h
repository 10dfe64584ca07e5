#pragma once

#include <imgui.h>

namespace quarnel {

// The toolkit finds a glyph through tables as long as the font's highest character: with the
// replacement character U+FFFD baked, 64 Ki entries of eight bytes for each of the launcher's 21
// fonts, some 10 MiB made and cleared at every window start for one glyph. That glyph is also
// what the toolkit draws for every character a font lacks, U+FFFD included, so it is kept as the
// fallback alone: under DEL (U+007F), which is never baked, and the tables end at the highest
// character below U+FFFD. Every text is drawn exactly as before. Call on a built atlas.
void make_replacement_glyph_the_fallback(ImFontAtlas& atlas);

}  // namespace quarnel

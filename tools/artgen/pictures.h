#pragma once

#include "canvas.h"

namespace artgen {

// The launcher's built-in pictures, each at its final pixel size.
Canvas draw_hero();          // 1280 x 800, opaque
Canvas draw_logo();          // 560 x 365, transparent around the emblem
Canvas draw_corner();        // 108 x 108, the top-left ornament; the others are its mirrors
Canvas draw_crest();         // 264 x 94
Canvas draw_button_frame();  // 160 x 120, a nine-slice frame

enum class BannerMood { kUpdate, kNews, kEvent, kNotice };
Canvas draw_banner(BannerMood mood);  // 560 x 140, opaque

// The window icon at any square size, opaque; drawn anew per size so small ones stay crisp.
Canvas draw_icon(int size);

}  // namespace artgen

#pragma once

#include <cstdint>

#include "window/canvas.h"
#include "window/palette.h"

namespace quarnel {

// The colour between two colours: each channel interpolated and rounded, t clamped to 0-1.
Colour blend(Colour a, Colour b, float t);

// A soft light behind something: the rectangle grown by one pixel, rounded by radius + 1 pixel,
// filled with the colour and blurred over the blur width. Built as rings of the rounded shape
// whose alpha falls off smoothly, since the toolkit has no blur.
void glow(const Canvas& canvas, const DesignRect& rect, float radius, float blur, Colour colour);

// A horizontal gradient from (160, 48, 14) at the left edge to gold at the right edge.
void gradient_bar(const Canvas& canvas, const DesignRect& rect);

// A vertical gradient from transparent at the top edge to the colour at the bottom edge.
void fade_down(const Canvas& canvas, const DesignRect& rect, Colour colour);

// The rectangle with its corners cut at 45 degrees, shaded from top to bottom.
void chamfered_fill(const Canvas& canvas, const DesignRect& rect, float chamfer, Colour top,
                    Colour bottom);

// The tick of a checked box: a short stroke down to the lower left of the centre, then a long one
// up to the upper right, drawn inside the box.
void tick_mark(const Canvas& canvas, const DesignRect& box, Colour colour);

enum class ButtonState : std::uint8_t { normal, hovered, pressed, disabled };

// The face of the large call-to-action buttons; the caller draws the label.
void big_button_face(const Canvas& canvas, const DesignRect& rect, ButtonState state);

// The "btn" frame over the rectangle: corners once, edges and centre tiled at half the
// texture's pixel size.
void nine_slice(const Canvas& canvas, const DesignRect& rect, Colour tint);

// One span of the nine-slice frame on screen: where it lies and the texture range it shows.
struct SliceSpan {
  float start = 0;
  float end = 0;
  float uv_start = 0;
  float uv_end = 0;
};

// A middle span from start to end showing the texture range [uv_start, uv_end], cut into tiles
// of tile_length screen units laid from the start, the last one shortened, each tile's range
// inset by half a texel; the whole span is one tile when the tile is 0.5 units or less.
std::vector<SliceSpan> tile_span(float start, float end, float uv_start, float uv_end,
                                 float tile_length, float texture_pixels);

}  // namespace quarnel

/*
 * Draws the window's frame: two rounded outlines, one inside the other, and then a texture in each
 * corner.
 */
#include "ui/window_border.h"

namespace quarnel {
namespace {

constexpr DesignRect kWholeWindow{0, 0, kDesignWidth, kDesignHeight};

// Radius and line width are design units and scale with the canvas, as the rectangle does.
void outline(const Canvas& canvas, const DesignRect& rect, float radius, float width,
             Colour colour) {
  const ScreenRect area = canvas.at(rect);
  canvas.list->AddRect(area.min, area.max, to_imgui(colour), canvas.len(radius), 0,
                       canvas.len(width));
}

}  // namespace

void draw_window_border(const MainFrame& frame) {
  const Canvas& canvas = frame.canvas;
  outline(canvas, kWholeWindow.shrunk(5), 10, 1.4f, {88, 64, 34});
  outline(canvas, kWholeWindow.shrunk(10), 8, 1, {150, 112, 52, 200});
  const TextureSet& textures = frame.textures;
  // The corners come after the outlines, so they cover the lines wherever the two overlap.
  draw_texture(canvas, textures.c_tl, {6, 6, 54, 54});
  draw_texture(canvas, textures.c_tr, {1220, 6, 54, 54});
  draw_texture(canvas, textures.c_bl, {6, 740, 54, 54});
  draw_texture(canvas, textures.c_br, {1220, 740, 54, 54});
}

}  // namespace quarnel

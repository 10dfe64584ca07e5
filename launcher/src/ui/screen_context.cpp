/*
 * Paints a texture over its design rectangle, and draws nothing when it has no id.
 */
#include "ui/screen_context.h"

namespace quarnel {

void draw_texture(const Canvas& canvas, const Texture& texture, const DesignRect& rect) {
  if (texture.id == nullptr) return;
  const ScreenRect area = canvas.at(rect);
  canvas.list->AddImage(texture.id, area.min, area.max);
}

}  // namespace quarnel

#pragma once

#include "window/rgba_image.h"
#include "window/texture.h"

namespace quarnel {

// Uploads a picture to the current OpenGL context: linear filtering both ways, clamped at the
// edges, no mipmaps.
Texture upload_gl_texture(const RgbaImage& image);
void release_gl_texture(const Texture& texture);

// A draw-list callback that makes the following shapes blend as premultiplied colours, which
// lets a faint grey lighten what lies beneath. Reset with ImDrawCallback_ResetRenderState.
void premultiplied_blend(const ImDrawList* list, const ImDrawCmd* command);

}  // namespace quarnel

#pragma once

#include <imgui.h>

namespace quarnel {

// The font atlas on the GPU, made by the window rather than by the toolkit's OpenGL backend,
// which would first widen every one-byte pixel of the atlas to four and upload all of them:
// with the launcher's many sizes that is tens of megabytes made and touched before the first
// frame. Here the texture keeps one byte per pixel where the context can show it as white with
// that coverage (OpenGL 3.3 texture swizzles), and is filled a band of rows at a time
// otherwise; either way the toolkit samples the same values as from its own texture.

// Makes the backend's shaders and buffers, without the font texture it would make with them.
// Call once, after the backend's initialisation and before its first frame.
void create_backend_objects_without_fonts();

// Uploads the atlas's 8-bit pixels (building the atlas first if it is not) to the current
// context as a new texture, makes it the atlas's texture and returns its name.
unsigned upload_font_texture(ImFontAtlas& atlas);

// Releases a texture upload_font_texture made; nothing for 0.
void release_font_texture(unsigned name);

}  // namespace quarnel

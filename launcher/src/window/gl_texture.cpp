/*
 * Turns RGBA pixels into a GL texture whose name travels as the toolkit's texture id, and deletes
 * it again; both need the same GL context current.
 */
#include "window/gl_texture.h"

#include <SDL_opengl.h>

#include <cstdint>

namespace quarnel {

Texture upload_gl_texture(const RgbaImage& image) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.pixels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return Texture{reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(name)),
                 static_cast<float>(image.width), static_cast<float>(image.height)};
}

// The caller's Texture keeps its id afterwards, so it must not be drawn or released again.
void release_gl_texture(const Texture& texture) {
  const auto name = static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(texture.id));
  if (name != 0) glDeleteTextures(1, &name);
}

// A source of grey 10 with alpha 0 over grey 50 gives 10 + 50 = 60, so it only adds light.
void premultiplied_blend(const ImDrawList*, const ImDrawCmd*) {
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace quarnel

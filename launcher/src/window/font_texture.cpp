/*
 * Puts the font atlas into an OpenGL texture that samples as white with the coverage as alpha.
 * Contexts with texture swizzling store one byte per pixel; others get four-byte pixels, widened
 * in bands. The backend's objects are created around a tiny atlas, so that it makes no texture of
 * the real one. The GL context must be current throughout.
 */
#include "window/font_texture.h"

#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace quarnel {
namespace {

// Rows widened to four bytes at a time where the context cannot swizzle.
constexpr int kBandRows = 64;

// Swizzling is core since OpenGL 3.3; a context too old for these queries leaves both numbers 0
// and gets false.
bool has_swizzle() {
  GLint major = 0;
  GLint minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  return major > 3 || (major == 3 && minor >= 3);
}

void upload_one_channel(const unsigned char* pixels, int width, int height) {
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  // White, with the stored coverage as alpha: what the toolkit's RGBA texture holds.
  const std::array<GLint, 4> swizzle = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle.data());
}

void upload_in_bands(const unsigned char* pixels, int width, int height) {
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // One band's buffer serves the whole texture: 150 rows go up as 64, 64 and 22.
  std::vector<std::uint32_t> band(static_cast<std::size_t>(width) * kBandRows);
  for (int top = 0; top < height; top += kBandRows) {
    const int rows = std::min(kBandRows, height - top);
    const unsigned char* source = pixels + static_cast<std::size_t>(top) * width;
    const std::size_t count = static_cast<std::size_t>(rows) * width;
    for (std::size_t i = 0; i < count; ++i) band[i] = IM_COL32(255, 255, 255, source[i]);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
  }
}

}  // namespace

void create_backend_objects_without_fonts() {
  // The backend makes its font texture from whatever atlas the context holds at that moment:
  // here a one-pixel stand-in, whose texture is dropped at once.
  ImGuiIO& io = ImGui::GetIO();
  ImFontAtlas* fonts = io.Fonts;
  ImFontAtlas stand_in;
  stand_in.TexWidth = 1;
  stand_in.TexHeight = 1;
  // From the toolkit's allocator, since the atlas's destructor frees it with the matching call.
  stand_in.TexPixelsRGBA32 = static_cast<unsigned int*>(IM_ALLOC(4));
  *stand_in.TexPixelsRGBA32 = IM_COL32_WHITE;
  io.Fonts = &stand_in;
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  // Must come before the real atlas is put back, since the backend clears the texture ID of the
  // atlas in the context.
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  io.Fonts = fonts;
}

unsigned upload_font_texture(ImFontAtlas& atlas) {
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
  if (pixels == nullptr) return 0;

  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Rows are width bytes with no padding, which the default alignment of 4 would misread for a
  // width such as 5.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (has_swizzle()) {
    upload_one_channel(pixels, width, height);
  } else {
    upload_in_bands(pixels, width, height);
  }
  atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(name)));
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  return name;
}

void release_font_texture(unsigned name) {
  const GLuint texture = name;
  // 0 is what upload_font_texture returns when the atlas has no pixels.
  if (texture != 0) glDeleteTextures(1, &texture);
}

}  // namespace quarnel

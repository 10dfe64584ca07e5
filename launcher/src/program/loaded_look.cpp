#include "program/loaded_look.h"

#include <imgui.h>

namespace quarnel {

void PreparedLook::bake(float scale) {
  ImGui::GetIO().Fonts->Clear();
  fonts_ = install_look(resources_, glyphs_, scale);
  scale_ = scale;
}

void PreparedLook::prepare(float scale) {
  bake(scale);
  // Building the atlas is most of the fonts' cost; done here, the window's first frame finds
  // its pixels ready to upload.
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  pictures_ = decode_pictures(resources_);
}

LoadedLook::LoadedLook(PreparedLook& prepared, float scale)
    : prepared_(prepared), store_(upload_gl_texture, release_gl_texture) {
  if (prepared_.scale_ != scale) prepared_.bake(scale);
  textures_ = make_textures(store_, prepared_.pictures_);
  // Decoded once uploaded; the pixels are not needed again.
  prepared_.pictures_.clear();
}

bool LoadedLook::take_text(std::string_view text) {
  if (!prepared_.glyphs_.add_text(text)) return false;
  prepared_.bake(prepared_.scale_);
  return true;
}

}  // namespace quarnel

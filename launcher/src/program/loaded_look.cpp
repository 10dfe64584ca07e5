#include "program/loaded_look.h"

#include <imgui.h>

#include <string>
#include <utility>

#include "window/cached_atlas.h"

namespace quarnel {

void PreparedLook::bake(float scale) {
  ImGui::GetIO().Fonts->Clear();
  fonts_ = added_text_sizes_ ? install_look(glyphs_, scale, *added_text_sizes_)
                             : install_look(glyphs_, scale);
  scale_ = scale;
  build_atlas();
}

void PreparedLook::build_atlas() {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  if (!cache_folder_) {
    static_cast<void>(quarnel::build_atlas(atlas));
    return;
  }
  // The atlas of the launcher's own texts and the one grown by the news's characters each keep
  // a file, so that neither pushes the other out.
  const std::filesystem::path file =
      *cache_folder_ / (glyphs_.added().empty() ? "font_atlas.bin" : "font_atlas_news.bin");
  CachedAtlasBuild built = build_atlas_cached(atlas, file);
  if (built.to_store.empty()) return;
  storing_ =
      std::jthread([file, bytes = std::move(built.to_store)]() { store_atlas_file(file, bytes); });
}

void PreparedLook::prepare(float scale) {
  bake(scale);
  pictures_ = decode_pictures(assets_);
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

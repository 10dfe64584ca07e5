#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>

#include "window/gl_texture.h"
#include "window/glyph_set.h"
#include "window/look.h"
#include "window/screen_kit.h"
#include "window/textures.h"
#include "window/widget_registry.h"

namespace quarnel {

// The part of a window's look that needs no graphics context: the fonts baked into the window's
// toolkit atlas, and the built-in pictures decoded. It is made on the thread that the window
// runs beside the making of its system window and OpenGL context. With a cache folder the baked
// atlas is kept there and taken from there by the next window with the same fonts and glyphs.
class PreparedLook {
 public:
  // Texts added later (LoadedLook::take_text) are baked at `added_text_sizes` alone, or at every
  // size without them.
  PreparedLook(const LookAssets& assets, std::optional<std::filesystem::path> cache_folder,
               std::optional<AddedTextSizes> added_text_sizes = std::nullopt)
      : assets_(assets),
        cache_folder_(std::move(cache_folder)),
        added_text_sizes_(std::move(added_text_sizes)),
        glyphs_(assets) {}
  PreparedLook(const PreparedLook&) = delete;
  PreparedLook& operator=(const PreparedLook&) = delete;

  // Bakes the fonts at the design scale into the current toolkit context's atlas, builds it,
  // and decodes the pictures.
  void prepare(float scale);

 private:
  friend class LoadedLook;
  // Bakes the fonts (again) at the scale, into a cleared atlas, and builds it.
  void bake(float scale);
  void build_atlas();

  const LookAssets& assets_;
  std::optional<std::filesystem::path> cache_folder_;
  std::optional<AddedTextSizes> added_text_sizes_;
  float scale_ = 0;
  GlyphSet glyphs_;
  FontSet fonts_;
  DecodedPictures pictures_;
  // Writes a newly baked atlas to the cache beside the window; ends before the rest is gone.
  std::jthread storing_;
};

// What a window's screens paint with: the prepared fonts, the built-in textures in a store that
// also takes the pictures made later, and the interactive widgets. Made once the window's GL
// context exists, from a look prepared by the window's opening, which must outlive it.
class LoadedLook {
 public:
  // Uploads the prepared pictures. The fonts are baked again when the window's design scale is
  // not the one they were prepared at (a window manager may give another size than asked).
  LoadedLook(PreparedLook& prepared, float scale);
  LoadedLook(const LoadedLook&) = delete;
  LoadedLook& operator=(const LoadedLook&) = delete;

  ScreenKit kit() { return ScreenKit{&prepared_.fonts_, &textures_, &widgets_}; }
  TextureStore& store() { return store_; }

  // Makes the fonts anew when the text holds characters they lack; true then, and the window
  // must upload the atlas again before its next frame. Call between frames only.
  bool take_text(std::string_view text);

 private:
  PreparedLook& prepared_;
  TextureStore store_;
  TextureSet textures_;
  WidgetRegistry widgets_;
};

}  // namespace quarnel

#pragma once

#include <string_view>

#include "window/gl_texture.h"
#include "window/glyph_set.h"
#include "window/look.h"
#include "window/piece_registry.h"
#include "window/screen_look.h"
#include "window/textures.h"

namespace quarnel {

// What a window's screens paint with: the fonts, the built-in textures in a store that also takes
// the pictures made later, and the interactive pieces. Made once the window's GL context exists.
class LoadedLook {
 public:
  // The fonts are baked at the window's design scale.
  LoadedLook(const LookResources& resources, float scale)
      : resources_(resources),
        scale_(scale),
        fonts_(install_look(resources, glyphs_, scale)),
        store_(upload_gl_texture, release_gl_texture),
        textures_(load_textures(store_, resources)) {}
  LoadedLook(const LoadedLook&) = delete;
  LoadedLook& operator=(const LoadedLook&) = delete;

  ScreenLook look() { return ScreenLook{&fonts_, &textures_, &pieces_}; }
  TextureStore& store() { return store_; }

  // Makes the fonts anew when the text holds characters they lack; true then, and the window
  // must upload the atlas again before its next frame. Call between frames only.
  bool take_text(std::string_view text);

 private:
  const LookResources& resources_;
  float scale_;
  GlyphSet glyphs_;
  FontSet fonts_;
  TextureStore store_;
  TextureSet textures_;
  PieceRegistry pieces_;
};

}  // namespace quarnel

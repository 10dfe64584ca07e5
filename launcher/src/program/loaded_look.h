#pragma once

#include "window/gl_texture.h"
#include "window/look.h"
#include "window/piece_registry.h"
#include "window/screen_look.h"
#include "window/textures.h"

namespace quarnel {

// What a window's screens paint with: the fonts, the built-in textures in a store that also takes
// the pictures made later, and the interactive pieces. Made once the window's GL context exists.
class LoadedLook {
 public:
  explicit LoadedLook(const LookResources& resources)
      : fonts_(install_look(resources)),
        store_(upload_gl_texture, release_gl_texture),
        textures_(load_textures(store_, resources)) {}
  LoadedLook(const LoadedLook&) = delete;
  LoadedLook& operator=(const LoadedLook&) = delete;

  ScreenLook look() { return ScreenLook{&fonts_, &textures_, &pieces_}; }
  TextureStore& store() { return store_; }

 private:
  FontSet fonts_;
  TextureStore store_;
  TextureSet textures_;
  PieceRegistry pieces_;
};

}  // namespace quarnel

#pragma once

#include "window/fonts.h"
#include "window/piece_registry.h"
#include "window/textures.h"

namespace quarnel {

// What a screen paints with: the window's fonts and textures and its interactive pieces.
struct ScreenLook {
  const FontSet* fonts = nullptr;
  const TextureSet* textures = nullptr;
  PieceRegistry* pieces = nullptr;
};

}  // namespace quarnel

#pragma once

#include "window/fonts.h"
#include "window/textures.h"
#include "window/widget_registry.h"

namespace quarnel {

// What a screen paints with: the window's fonts and textures and its interactive widgets.
struct ScreenKit {
  const FontSet* fonts = nullptr;
  const TextureSet* textures = nullptr;
  WidgetRegistry* widgets = nullptr;
};

}  // namespace quarnel

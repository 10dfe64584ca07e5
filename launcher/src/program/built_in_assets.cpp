/*
 * Fills one asset set from the embedded resources, calling a getter for each font and the icon but
 * storing resources::picture itself, uncalled.
 */
#include "program/built_in_assets.h"

#include "resources/embedded.h"

namespace quarnel {

LookAssets built_in_assets() {
  LookAssets assets;
  assets.alegreya_font = resources::alegreya_font();
  assets.cinzel_font = resources::cinzel_font();
  assets.fallback_font = resources::fallback_font();
  assets.symbol_font = resources::symbol_font();
  assets.cjk_font = resources::cjk_font();
  assets.window_icon_rgba = resources::window_icon_rgba();
  assets.picture = resources::picture;
  return assets;
}

}  // namespace quarnel

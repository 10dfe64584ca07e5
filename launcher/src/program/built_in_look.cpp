/*
 * Fills a look from the embedded resources: fonts and icon come from getter calls, while
 * resources::picture is assigned itself, without a call.
 */
#include "program/built_in_look.h"

#include "resources/embedded.h"

namespace quarnel {

LookResources built_in_look() {
  LookResources look;
  look.alegreya_font = resources::alegreya_font();
  look.cinzel_font = resources::cinzel_font();
  look.fallback_font = resources::fallback_font();
  look.symbol_font = resources::symbol_font();
  look.cjk_font = resources::cjk_font();
  look.window_icon_rgba = resources::window_icon_rgba();
  look.picture = resources::picture;
  return look;
}

}  // namespace quarnel

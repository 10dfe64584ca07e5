#pragma once

#include <cstdint>

#include "ui/carousel.h"

namespace quarnel {

// The main screen's own view state; everything starts closed and nothing of it is saved.
struct MainViewState {
  bool settings_visible = false;
  bool detail_visible = false;
  bool menu_visible = false;

  Carousel carousel;
  float shown_progress = 0;  // the fraction the progress bar shows; follows its target smoothly

  // While an overlay is open the widgets beneath it only sense hovering.
  bool overlay_visible() const { return settings_visible || detail_visible || menu_visible; }
};

}  // namespace quarnel

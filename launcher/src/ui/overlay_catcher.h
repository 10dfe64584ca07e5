#pragma once

#include "window/canvas.h"

namespace quarnel {

// The click catcher of an overlay: whether the primary button went down this frame anywhere in
// the window outside `kept`. The title bar's close button is left out: it works above every
// overlay.
bool clicked_outside(const Canvas& canvas, const DesignRect& kept);

// Whether Escape was pressed this frame.
bool escape_pressed();

}  // namespace quarnel

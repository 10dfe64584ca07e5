#pragma once

#include <string_view>

#include "window/canvas.h"

namespace quarnel {

// An interactive widget's id: a short text, optionally combined with an index.
struct WidgetId {
  std::string_view name;
  int index = -1;
};

// What a widget sensed this frame.
struct Response {
  bool hovered = false;       // the pointer is over it and nothing later lies above it
  bool clicked = false;       // a primary click or a keyboard activation, never when blocked
  bool held = false;          // the primary button went down on it and is still down
  bool drag_started = false;  // the pointer moved while held, reported once per press
  ImVec2 centre{0, 0};        // on screen
};

// An invisible interactive rectangle; the hand cursor shows while the pointer is over it, also
// when blocked. A blocked widget only senses hovering and takes no keyboard focus. Where widgets
// overlap, the one submitted later in the frame wins.
Response hit_area(const Canvas& canvas, const DesignRect& rect, WidgetId id, bool blocked);

// The same without the hand cursor (a drag area).
Response sense_area(const Canvas& canvas, const DesignRect& rect, WidgetId id, bool blocked);

// A nine-slice frame with a centred label (proportional 14.5); returns whether it was clicked.
bool framed_button(const Canvas& canvas, const DesignRect& rect, std::string_view label,
                   WidgetId id, bool enabled);

// A hover-lit square button of the title bar, blocked while an overlay is open except "closeb".
// The caller draws the glyph at the centre and acts on a click.
Response title_button(const Canvas& canvas, const DesignRect& rect, WidgetId id,
                      std::string_view tooltip, bool overlay_visible);

}  // namespace quarnel

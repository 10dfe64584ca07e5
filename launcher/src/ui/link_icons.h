#pragma once

#include "window/canvas.h"
#include "window/palette.h"

namespace quarnel {

// The link buttons' icons, drawn around a design point with r = 10 design units.
void draw_chat_bubble(const Canvas& canvas, ImVec2 centre, Colour colour);
void draw_globe(const Canvas& canvas, ImVec2 centre, Colour colour);
void draw_book(const Canvas& canvas, ImVec2 centre, Colour colour);
void draw_person_plus(const Canvas& canvas, ImVec2 centre, Colour colour);

}  // namespace quarnel

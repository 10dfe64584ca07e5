#pragma once

#include "text/interface_texts.h"
#include "ui/screen_context.h"

namespace quarnel {

// The news panel (heading at y 456, cards from y 490 to 644); asks for a frame at the carousel's
// next automatic step.
void draw_news_panel(const MainFrame& frame);

// The note the band shows when no feed could be had: whether the game can be played meanwhile
// depends on its being installed.
FixedText news_unavailable_note(const AppView& view);

// Whether the note that the news are a saved copy shows under the cards: once the fetch has
// failed, and unless the line of a failed game start, which matters more, takes its place.
bool shows_saved_copy_note(const AppView& view);

// The detail view of the selected news entry, over the screen while detail_visible.
void draw_news_detail(const MainFrame& frame);

}  // namespace quarnel

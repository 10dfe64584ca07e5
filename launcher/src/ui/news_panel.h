#pragma once

#include "ui/screen_context.h"

namespace quarnel {

// The news panel (heading at y 456, cards from y 490 to 644); asks for a frame at the carousel's
// next automatic step.
void draw_news_panel(const MainFrame& frame);

// The detail view of the selected news entry, over the screen while detail_visible.
void draw_news_detail(const MainFrame& frame);

}  // namespace quarnel

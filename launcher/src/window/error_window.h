#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "window/look.h"

namespace quarnel {

// Shows one message in error red in the small error window until the user closes it. Fails
// with the system's description when the window cannot be opened.
Result<void, std::string> run_error_window(std::string_view message, const LookAssets& assets);

// Draws the error window's content for one frame, at the window's design scale.
void draw_error_content(std::string_view message, const FontSet& fonts, float scale);

}  // namespace quarnel

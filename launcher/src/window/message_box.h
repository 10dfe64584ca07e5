#pragma once

#include <optional>
#include <string_view>

namespace quarnel {

// Asks a question in a system message box with Yes and No buttons, the information icon and no
// owner window. True only when the user answers Yes; closing the box is No. Nothing when the box
// cannot be shown at all (no display), so the caller can say that nobody was asked.
std::optional<bool> ask_yes_no(std::string_view title, std::string_view question);

}  // namespace quarnel

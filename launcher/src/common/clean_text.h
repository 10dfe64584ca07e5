#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel {

// Folds runs of control, white-space and invisible format characters into single spaces, drops
// them at the ends, and shortens the text to `limit` characters (ending in "..." when cut).
std::string clean_text(std::string_view text, std::size_t limit);

// The address rule for everything opened or fetched on the strength of outside data: the same
// text back when it is acceptable, otherwise nothing.
std::optional<std::string> is_safe_web_url(std::string_view url);

}  // namespace quarnel

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::publish {

// The candidate nearest to `given` (letter case ignored) when it is near enough to be a likely
// typing mistake; nothing otherwise.
std::optional<std::string> closest_match(std::string_view given,
                                         const std::vector<std::string>& candidates);

// "; did you mean X?" for the closest candidate, or the empty text.
std::string did_you_mean(std::string_view given, const std::vector<std::string>& candidates);

}  // namespace quarnel::publish

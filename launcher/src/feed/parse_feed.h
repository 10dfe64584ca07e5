#pragma once

#include <string_view>

#include "common/kinds.h"
#include "common/result.h"
#include "feed/feed.h"

namespace quarnel {

// Reads a feed document and keeps the section of `lang` (or the other one when it is missing),
// with every text cleaned and shortened and every address checked.
Result<Feed, FeedParseError> parse_feed(std::string_view document, Lang lang);

}  // namespace quarnel

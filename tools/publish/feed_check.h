#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "net/transport.h"

namespace quarnel::publish {

// What the launcher's window makes of a news feed document, per language.
struct FeedReport {
  std::vector<std::string> lines;     // what each language shows, for people
  std::vector<std::string> problems;  // what the window drops or cannot use, one line each
};

// Reads the document with the launcher's own reader, entry by entry, and fetches and decodes
// every picture of the entries shown the way the window does, so every verdict is the
// launcher's.
FeedReport check_feed(std::string_view document, Transport& pictures);

}  // namespace quarnel::publish

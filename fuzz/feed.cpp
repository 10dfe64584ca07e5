// Feeds arbitrary bytes to the feed parser in both languages and checks the bounds every kept
// entry must respect, whatever the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/clean_text.h"
#include "common/utf8.h"
#include "feed/parse_feed.h"

namespace {

// Aborts instead of using assert, so the checks also hold in builds with NDEBUG.
void require(bool condition) {
  if (!condition) std::abort();
}

// Limits count what the decoder yields, not bytes: the two bytes C3 A3 are one character.
std::size_t characters(const std::string& text) { return quarnel::decode_utf8_lossy(text).size(); }

void check_text(const std::string& text, std::size_t limit) {
  require(characters(text) <= limit);
  require(quarnel::is_valid_utf8(text));
}

// A template because news items and changelog entries are separate types that share these fields.
template <class Entry>
void check_common(const Entry& entry) {
  require(!entry.title.empty());
  check_text(entry.title, 120);
  check_text(entry.date, 10);
  check_text(entry.build, 12);
  // A refused address gives an empty optional, which differs from the set one, so this demands
  // both that the address is accepted and that it comes back unchanged.
  if (entry.url) require(quarnel::is_safe_web_url(*entry.url) == entry.url);
  if (entry.image) require(quarnel::is_safe_web_url(*entry.image) == entry.image);
  require(static_cast<int>(entry.tag) <= static_cast<int>(quarnel::FeedTag::notice));
}

// Bounds the number of entries and lines as well as the length of each text.
void check_feed(const quarnel::Feed& feed) {
  require(feed.news.size() <= 10 && feed.changelog.size() <= 10);
  for (const auto& item : feed.news) {
    check_common(item);
    check_text(item.text, 600);
  }
  for (const auto& entry : feed.changelog) {
    check_common(entry);
    require(entry.lines.size() <= 12);
    for (const auto& line : entry.lines) {
      require(!line.empty());
      check_text(line, 300);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view document(reinterpret_cast<const char*>(data), size);
  // The same bytes are read in each language, since a fault could lie in the texts of just one.
  for (const quarnel::Lang lang : {quarnel::Lang::pt, quarnel::Lang::en}) {
    const auto feed = quarnel::parse_feed(document, lang);
    if (feed) check_feed(*feed);
  }
  // The text rules on their own, over the raw bytes.
  check_text(quarnel::clean_text(document, 40), 40);
  if (const auto url = quarnel::is_safe_web_url(document)) require(*url == document);
  return 0;
}

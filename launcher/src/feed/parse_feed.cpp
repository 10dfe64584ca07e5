/*
 * Turns an untrusted JSON document into a Feed for one language. The document as a whole must pass
 * the size, byte, syntax and format checks in parse_feed, or it is refused with an error. Past
 * that point the reading is lenient: a bad field is blanked or dropped, an entry that cannot be
 * used is skipped, and a missing section leaves the lists empty. News and changelog share
 * common_fields and the entries loop, and differ in the builder function passed to that loop.
 */
#include "feed/parse_feed.h"

#include <array>
#include <utility>

#include "common/clean_text.h"
#include "common/json.h"
#include "common/text.h"
#include "common/utf8.h"

namespace quarnel {
namespace {

constexpr std::size_t kTitleLimit = 120;
constexpr std::size_t kDateLimit = 10;
constexpr std::size_t kTextLimit = 600;
constexpr std::size_t kBuildLimit = 12;
constexpr std::size_t kLineLimit = 300;

// A member of the expected JSON type; any other type counts as absent.
const Json* string_member(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? &*found : nullptr;
}

// A missing member, one of another type and one that cleans to nothing all give an empty string,
// so callers cannot tell them apart.
std::string cleaned_member(const Json& object, const char* key, std::size_t limit) {
  const Json* value = string_member(object, key);
  return value ? clean_text(value->get_ref<const std::string&>(), limit) : std::string();
}

// An address that is_safe_web_url turns down costs the entry its link or picture, not its place in
// the list.
std::optional<std::string> address_member(const Json& object, const char* key) {
  const Json* value = string_member(object, key);
  return value ? is_safe_web_url(value->get_ref<const std::string&>()) : std::nullopt;
}

std::optional<FeedTag> parse_tag(const Json& object) {
  const Json* value = string_member(object, "tag");
  if (!value) return std::nullopt;
  static constexpr std::array<std::pair<std::string_view, FeedTag>, 5> kTags{{
      {"update", FeedTag::update},
      {"news", FeedTag::news},
      {"event", FeedTag::event},
      {"maintenance", FeedTag::maintenance},
      {"notice", FeedTag::notice},
  }};
  // Trimming and lowering let " Update " match "update", since the table holds lower-case words.
  const std::string word = ascii_lower(trim(value->get_ref<const std::string&>()));
  for (const auto& [name, tag] : kTags) {
    if (word == name) return tag;
  }
  // An unknown word is treated like a missing tag: common_fields then puts in the default of the
  // entry's kind.
  return std::nullopt;
}

// The fields every entry shares. An entry without a usable title gives nothing.
template <class Entry>
std::optional<Entry> common_fields(const Json& element, FeedTag default_tag) {
  if (!element.is_object()) return std::nullopt;
  Entry entry;
  entry.title = cleaned_member(element, "title", kTitleLimit);
  if (entry.title.empty()) return std::nullopt;
  entry.date = cleaned_member(element, "date", kDateLimit);
  entry.build = cleaned_member(element, "build", kBuildLimit);
  entry.url = address_member(element, "url");
  entry.image = address_member(element, "image");
  entry.tag = parse_tag(element).value_or(default_tag);
  return entry;
}

std::vector<std::string> changelog_lines(const Json& element) {
  std::vector<std::string> lines;
  const auto found = element.find("lines");
  if (found == element.end() || !found->is_array()) return lines;
  for (const Json& line : *found) {
    // The limit counts kept lines, not array elements: with 14 elements of which two are numbers,
    // all 12 strings can still be kept. Testing before the push means the size never passes the
    // limit.
    if (lines.size() == kMaxChangelogLines) break;
    if (!line.is_string()) continue;
    std::string text = clean_text(line.get_ref<const std::string&>(), kLineLimit);
    if (!text.empty()) lines.push_back(std::move(text));
  }
  return lines;
}

std::optional<NewsItem> news_item(const Json& element) {
  auto item = common_fields<NewsItem>(element, FeedTag::news);
  if (item) item->text = cleaned_member(element, "text", kTextLimit);
  return item;
}

std::optional<ChangelogEntry> changelog_entry(const Json& element) {
  auto entry = common_fields<ChangelogEntry>(element, FeedTag::update);
  if (entry) entry->lines = changelog_lines(element);
  return entry;
}

// The first ten usable entries of the section's array `key`, in document order.
template <class Entry, class Build>
std::vector<Entry> entries(const Json& section, const char* key, Build build) {
  std::vector<Entry> kept;
  const auto found = section.find(key);
  if (found == section.end() || !found->is_array()) return kept;
  for (const Json& element : *found) {
    if (kept.size() == kMaxFeedEntries) break;
    // An element the builder refuses does not use up a place, so later elements can still fill the
    // list.
    if (auto entry = build(element)) kept.push_back(std::move(*entry));
  }
  return kept;
}

// The result points into `root`, which must outlive it. A key whose value is not an object counts
// as missing: for Lang::en with "en" set to null, the "pt-BR" object is used. An empty object is
// still picked, and the other language is then not tried.
const Json* pick_section(const Json& root, Lang lang) {
  const std::array<const char*, 2> order =
      lang == Lang::en ? std::array{"en", "pt-BR"} : std::array{"pt-BR", "en"};
  for (const char* key : order) {
    const auto found = root.find(key);
    if (found != root.end() && found->is_object()) return &*found;
  }
  return nullptr;
}

// The JSON reader skips a leading byte-order mark and stops at a NUL byte as if the text ended
// there; neither belongs in a standard document.
bool has_bytes_json_forbids(std::string_view document) {
  return document.starts_with("\xEF\xBB\xBF") || document.find('\0') != std::string_view::npos;
}

bool has_format_one(const Json& root) {
  const auto format = root.find("format");
  // The integer test comes first, so 1.0 and "1" are both refused although they look like format
  // one.
  return format != root.end() && format->is_number_integer() && json_u64(*format) == 1u;
}

}  // namespace

Result<Feed, FeedParseError> parse_feed(std::string_view document, Lang lang) {
  // Size and forbidden bytes are checked before the JSON reader runs, so an oversized document
  // costs no parsing. Exactly kMaxFeedBytes is still accepted.
  if (document.size() > kMaxFeedBytes) return fail(FeedParseError::too_large);
  if (has_bytes_json_forbids(document)) return fail(FeedParseError::malformed);
  const auto root = parse_json(document);
  if (!root) return fail(FeedParseError::malformed);
  // The object test must stay first, because has_format_one looks up a member of the root.
  if (!root->is_object() || !has_format_one(*root)) return fail(FeedParseError::not_a_feed);
  Feed feed;
  // With neither language present the result is an empty feed and not an error, so callers treat
  // such a document as good.
  if (const Json* section = pick_section(*root, lang)) {
    feed.news = entries<NewsItem>(*section, "news", news_item);
    feed.changelog = entries<ChangelogEntry>(*section, "changelog", changelog_entry);
  }
  return feed;
}

}  // namespace quarnel

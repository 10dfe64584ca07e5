#include "feed_check.h"

#include <array>

#include "common/json.h"
#include "common/text.h"
#include "common/utf8.h"
#include "feed/news_picture.h"
#include "feed/parse_feed.h"

namespace quarnel::publish {
namespace {

struct Language {
  Lang lang;
  const char* section;
  const char* other;
};

constexpr std::array<Language, 2> kLanguages{
    {{Lang::pt, "pt-BR", "en"}, {Lang::en, "en", "pt-BR"}}};
constexpr std::array<const char*, 5> kTags{"update", "news", "event", "maintenance", "notice"};

// The pictures the window fetches, in the order it meets them, with the entries that show each.
using PictureUses = std::vector<std::pair<std::string, std::vector<std::string>>>;

void add_picture_use(PictureUses& uses, const std::string& address, const std::string& label) {
  for (auto& [known, labels] : uses) {
    if (known == address) {
      labels.push_back(label);
      return;
    }
  }
  uses.push_back({address, {label}});
}

std::string unusable_text(FeedParseError error) {
  switch (error) {
    case FeedParseError::too_large:
      return "the feed is larger than " + std::to_string(kMaxFeedBytes) + " bytes";
    case FeedParseError::malformed:
      return "the feed is not valid JSON (a byte-order mark or a NUL byte counts as invalid)";
    case FeedParseError::not_a_feed:
      return "the feed's root is not an object with \"format\": 1";
  }
  return "the feed cannot be read";
}

const Json* array_member(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_array() ? &*found : nullptr;
}

std::string raw_string(const Json& element, const char* key) {
  const auto found = element.find(key);
  return found != element.end() && found->is_string() ? found->get<std::string>() : "";
}

// The one entry that the launcher's reader keeps of `element`, read alone.
template <class Entry>
std::optional<Entry> read_alone(const Json& element, const char* section, const char* list,
                                Lang lang) {
  const Json document{{"format", 1}, {section, Json{{list, Json::array({element})}}}};
  const auto feed = parse_feed(dump_compact(document), lang);
  if (!feed) return std::nullopt;
  if constexpr (std::is_same_v<Entry, NewsItem>) {
    if (feed->news.empty()) return std::nullopt;
    return feed->news.front();
  } else {
    if (feed->changelog.empty()) return std::nullopt;
    return feed->changelog.front();
  }
}

bool known_tag(const std::string& raw) {
  const std::string word = ascii_lower(trim(raw));
  for (const char* tag : kTags) {
    if (word == tag) return true;
  }
  return false;
}

// What the window loses of an entry it shows.
template <class Entry>
void entry_losses(const Json& element, const Entry& entry, const std::string& label,
                  const char* default_tag, std::vector<std::string>& problems) {
  const std::string tag = raw_string(element, "tag");
  if (element.contains("tag") && !known_tag(tag)) {
    problems.push_back(label + ": the tag \"" + tag + "\" is unknown and shows as " + default_tag +
                       " (update, news, event, maintenance or notice)");
  }
  for (const auto& [key, kept] : {std::pair("url", entry.url), std::pair("image", entry.image)}) {
    if (element.contains(key) && !kept) {
      problems.push_back(label + ": the " + key + " \"" + raw_string(element, key) +
                         "\" is dropped: it must be an https:// address of at most 300 ASCII "
                         "characters without blanks, quotes, <, > or \\");
    }
  }
}

template <class Entry>
void check_list(const Json& section, const char* section_key, const char* list, Lang lang,
                const char* default_tag, const std::string& language, FeedReport& report,
                PictureUses& pictures) {
  const Json* elements = array_member(section, list);
  if (!elements) return;
  std::size_t shown = 0;
  std::size_t position = 0;
  for (const Json& element : *elements) {
    ++position;
    const std::string label = language + " " + list + " " + std::to_string(position);
    const auto entry = read_alone<Entry>(element, section_key, list, lang);
    if (!entry) {
      report.problems.push_back(label + ": dropped, it has no usable \"title\"");
      continue;
    }
    if (shown == kMaxFeedEntries) {
      report.problems.push_back(label + ": not shown, only the first " +
                                std::to_string(kMaxFeedEntries) + " usable entries are");
      continue;
    }
    ++shown;
    report.lines.push_back("  " + std::string(list) + " " + std::to_string(position) + ": \"" +
                           entry->title + "\"" + (entry->date.empty() ? "" : " " + entry->date));
    entry_losses(element, *entry, label, default_tag, report.problems);
    if (entry->image) add_picture_use(pictures, *entry->image, label);
  }
}

void check_language(const Json& root, const Language& language, FeedReport& report,
                    PictureUses& pictures) {
  const std::string name = language.lang == Lang::pt ? "Portuguese" : "English";
  const char* used = language.section;
  auto found = root.find(used);
  if (found == root.end() || !found->is_object()) {
    used = language.other;
    found = root.find(used);
  }
  if (found == root.end() || !found->is_object()) {
    report.problems.push_back(name + ": no \"pt-BR\" or \"en\" section; the window shows no news");
    return;
  }
  const auto feed = parse_feed(dump_compact(root), language.lang);
  report.lines.push_back(
      name + " (section \"" + used + "\"" +
      (used == language.section
           ? ""
           : ", as there is no \"" + std::string(language.section) + "\" section") +
      "): " + std::to_string(feed ? feed->news.size() : 0) + " news, " +
      std::to_string(feed ? feed->changelog.size() : 0) + " changelog entries shown");
  check_list<NewsItem>(*found, used, "news", language.lang, "news", name, report, pictures);
  check_list<ChangelogEntry>(*found, used, "changelog", language.lang, "update", name, report,
                             pictures);
}

std::string picture_fault_text(const PictureFailure& failure) {
  switch (failure.kind) {
    case PictureFailure::Kind::transfer:
      return "cannot be fetched (" +
             (failure.transfer.http_status ? "HTTP " + std::to_string(*failure.transfer.http_status)
                                           : failure.transfer.message) +
             ")";
    case PictureFailure::Kind::too_large:
      return "is larger than " + std::to_string(kMaxPictureBytes) +
             " bytes, the most the window takes";
    case PictureFailure::Kind::not_a_picture:
      return "is neither a PNG nor a JPEG picture, the only formats the window shows";
    case PictureFailure::Kind::undecodable:
      return "does not decode (a damaged file, or more than 4096 x 4096 pixels)";
  }
  return "cannot be shown";
}

// Each picture fetched once; each entry that shows it named with its fault.
void check_pictures(const PictureUses& pictures, Transport& transport, FeedReport& report) {
  for (const auto& [address, labels] : pictures) {
    const auto picture = fetch_news_picture(address, transport);
    if (picture) {
      report.lines.push_back("  picture " + address + ": " + std::to_string(picture->width) +
                             " x " + std::to_string(picture->height));
      continue;
    }
    for (const std::string& label : labels) {
      report.problems.push_back(label + ": the image " + address + " " +
                                picture_fault_text(picture.error()) +
                                "; the entry shows its tag's banner instead");
    }
  }
}

}  // namespace

FeedReport check_feed(std::string_view document, Transport& pictures) {
  FeedReport report;
  const auto feed = parse_feed(document, Lang::en);
  if (!feed) {
    report.problems.push_back(unusable_text(feed.error()) +
                              "; the window keeps showing the last good feed it received");
    return report;
  }
  const auto root = parse_json(document);
  PictureUses uses;
  for (const Language& language : kLanguages) check_language(*root, language, report, uses);
  check_pictures(uses, pictures, report);
  return report;
}

}  // namespace quarnel::publish

/*
 * Settles how a news entry looks, for the small card and the detail view alike. entry_picture
 * chooses a texture, and draw_cover crops it to the given area through cover_range. The rest are
 * plain lookups and sums that depend only on their arguments, and nothing is kept between calls.
 */
#include "ui/news_style.h"

#include <cstdint>

#include "common/utf8.h"
#include "text/formatters.h"
#include "text/window_patterns.h"
#include "window/canvas.h"

namespace quarnel {

TagColours tag_colours(FeedTag tag) {
  switch (tag) {
    case FeedTag::update:
      return {palette::gold, {34, 18, 6}};
    case FeedTag::news:
    case FeedTag::event:
      return {{150, 36, 24}, {255, 232, 210}};
    case FeedTag::maintenance:
    case FeedTag::notice:
      // These tags leave the switch for the shared colours below. Without a default label the
      // compiler can warn when a new tag is not handled.
      break;
  }
  return {palette::ember, {255, 240, 220}};
}

// The words must match the tags in textures.banners, which entry_picture compares them with. They
// are literals, so the returned view stays valid.
std::string_view banner_of(FeedTag tag) {
  switch (tag) {
    case FeedTag::update:
      return "update";
    case FeedTag::event:
      return "event";
    case FeedTag::notice:
      return "notice";
    case FeedTag::news:
    case FeedTag::maintenance:
      break;
  }
  return "news";
}

TextureRange cover_range(float picture_width, float picture_height, float area_width,
                         float area_height) {
  // A size that is not known arrives as 0 and yields the default range, the whole picture, instead
  // of a division by zero.
  if (picture_width <= 0 || picture_height <= 0 || area_width <= 0 || area_height <= 0) return {};
  const float picture = picture_width / picture_height;
  const float area = area_width / area_height;
  if (picture > area) {
    const float kept = area / picture;
    return {(1 - kept) / 2, 0, (1 + kept) / 2, 1};
  }
  // A 1600 by 900 picture in a 280 by 70 area has ratios 1.78 and 4, so 0.44 of its height is
  // kept, from v 0.28 to 0.72.
  const float kept = picture / area;
  return {0, (1 - kept) / 2, 1, (1 + kept) / 2};
}

EntryPicture entry_picture(const AppView& view, const TextureSet& textures,
                           const NewsEntry& entry) {
  if (entry.image && view.pictures != nullptr) {
    const auto found = view.pictures->find(*entry.image);
    // A picture can be listed without a usable texture: an empty value and an id of 0 both fall
    // through to the banner.
    if (found != view.pictures->end() && found->second && *found->second != 0) {
      EntryPicture picture;
      picture.texture = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(*found->second));
      // Without a recorded size, width and height stay 0 and the picture is stretched over the
      // area uncropped.
      if (view.picture_sizes != nullptr) {
        const auto size = view.picture_sizes->find(*entry.image);
        if (size != view.picture_sizes->end()) {
          picture.width = size->second.width;
          picture.height = size->second.height;
        }
      }
      return picture;
    }
  }
  const std::string_view banner = banner_of(entry.tag);
  for (const Banner& candidate : textures.banners) {
    if (candidate.tag == banner) {
      return {candidate.texture.id, candidate.texture.width, candidate.texture.height};
    }
  }
  // A null texture, which draw_cover skips, leaving the area as it was.
  return {};
}

void draw_cover(const Canvas& canvas, const EntryPicture& picture, const DesignRect& area) {
  if (picture.texture == nullptr) return;
  const TextureRange range = cover_range(picture.width, picture.height, area.width, area.height);
  const ScreenRect screen = canvas.at(area);
  canvas.list->AddImage(picture.texture, screen.min, screen.max, {range.u0, range.v0},
                        {range.u1, range.v1});
}

std::string entry_date_line(const NewsEntry& entry, std::int64_t today, Lang lang) {
  return card_date_line(entry.build, relative_date(entry.date, today, lang));
}

float chip_width(float word_width, std::string_view word, float spacing, float padding) {
  // Counts characters, not bytes, so an accented letter adds one spacing. The last character
  // counts too: four letters at 1.4 add 5.6.
  const auto characters = static_cast<float>(decode_utf8_lossy(word).size());
  return word_width + characters * spacing + padding;
}

}  // namespace quarnel

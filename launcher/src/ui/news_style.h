#pragma once

#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/app_view.h"
#include "window/canvas.h"
#include "window/palette.h"
#include "window/textures.h"

namespace quarnel {

// The colours of a tag's chip.
struct TagColours {
  Colour fill;
  Colour text;
};
TagColours tag_colours(FeedTag tag);

// The built-in banner of a tag: "update", "news" (also for maintenance), "event" or "notice".
std::string_view banner_of(FeedTag tag);

// The part of a picture that covers an area of another shape: the centred range of the longer
// side, the whole of the other.
struct TextureRange {
  float u0 = 0;
  float v0 = 0;
  float u1 = 1;
  float v1 = 1;
  bool operator==(const TextureRange&) const = default;
};
TextureRange cover_range(float picture_width, float picture_height, float area_width,
                         float area_height);

// What an entry's picture area shows: its downloaded picture when that has arrived, otherwise
// its tag's banner.
struct EntryPicture {
  ImTextureID texture = nullptr;
  float width = 0;  // pixels; 0 when not known
  float height = 0;
};
EntryPicture entry_picture(const AppView& view, const TextureSet& textures, const NewsEntry& entry);

// Draws the picture over a design rectangle, cropped to cover it.
void draw_cover(const Canvas& canvas, const EntryPicture& picture, const DesignRect& area);

// "Build 57 · yesterday", or the relative date alone for an entry without a build.
std::string entry_date_line(const NewsEntry& entry, std::int64_t today, Lang lang);

// The width of a tag chip: the word, the letter spacing between its characters and the padding.
float chip_width(float word_width, std::string_view word, float spacing, float padding);

}  // namespace quarnel

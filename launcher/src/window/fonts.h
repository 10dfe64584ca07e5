#pragma once

#include <imgui.h>

#include <cstdint>
#include <vector>

namespace quarnel {

// The two families the screens write in: the proportional one ("alegreya" with fallbacks) and
// "title" ("cinzel", then "alegreya").
enum class FontFamily : std::uint8_t { proportional, title };

// A baked font and the size to draw it at.
struct FontChoice {
  ImFont* font = nullptr;
  float size = 0;
};

// A family and a size in pixels.
struct FontSize {
  FontFamily family;
  float size;
  bool operator==(const FontSize&) const = default;
};

// The toolkit bakes each font at fixed sizes; a text is drawn with the size baked for it, or else
// (blurred) with the smallest baked size above the one asked for scaled down to it, or the
// largest. Sizes that were asked for but not baked are noted.
class FontSet {
 public:
  void add(FontFamily family, float baked_size, ImFont* font);
  FontChoice pick(FontFamily family, float size) const;
  bool empty() const { return fonts_.empty(); }
  // The sizes asked for so far that are not baked, each once.
  const std::vector<FontSize>& unbaked() const { return unbaked_; }

 private:
  struct Baked {
    FontFamily family;
    float size;
    ImFont* font;
  };
  std::vector<Baked> fonts_;
  mutable std::vector<FontSize> unbaked_;
};

}  // namespace quarnel

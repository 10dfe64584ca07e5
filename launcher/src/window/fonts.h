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

// The toolkit bakes each font at fixed sizes; a text is drawn with the smallest baked size at or
// above the one asked for (scaled down to it), or the largest.
class FontSet {
 public:
  void add(FontFamily family, float baked_size, ImFont* font);
  FontChoice pick(FontFamily family, float size) const;
  bool empty() const { return fonts_.empty(); }

 private:
  struct Baked {
    FontFamily family;
    float size;
    ImFont* font;
  };
  std::vector<Baked> fonts_;
};

}  // namespace quarnel

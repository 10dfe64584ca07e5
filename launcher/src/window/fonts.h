#pragma once

#include <imgui.h>

#include <cstdint>
#include <vector>

#include "window/face_runs.h"

namespace quarnel {

// The two families the screens write in: the proportional one ("alegreya" with fallbacks) and
// "title" ("cinzel", then "alegreya").
enum class FontFamily : std::uint8_t { proportional, title };

// A family baked at one size: a font for each of its faces (FamilyFaces order), none for a face
// that has no glyph to bake.
struct FaceFonts {
  std::vector<ImFont*> faces;
  std::size_t arrows = 0;
  std::size_t missing = 0;

  // The family's first face: what a stock widget writes with.
  ImFont* first() const { return faces.empty() ? nullptr : faces.front(); }
};

// What the baked faces have: a face is chosen for a run only when every glyph of it is baked.
class BakedCoverage : public FaceCoverage {
 public:
  explicit BakedCoverage(const FaceFonts& fonts) : fonts_(fonts) {}

  std::size_t face_count() const override { return fonts_.faces.size(); }
  bool has(std::size_t face, char32_t c) const override;
  std::size_t arrow_face() const override { return fonts_.arrows; }
  std::size_t missing_face() const override { return fonts_.missing; }

 private:
  const FaceFonts& fonts_;
};

// A baked family and the size to draw it at.
struct FontChoice {
  ImFont* font = nullptr;  // the first face
  const FaceFonts* faces = nullptr;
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
  void add(FontFamily family, float baked_size, FaceFonts fonts);
  // Valid until the next add.
  FontChoice pick(FontFamily family, float size) const;
  bool empty() const { return fonts_.empty(); }
  // The sizes asked for so far that are not baked, each once.
  const std::vector<FontSize>& unbaked() const { return unbaked_; }

 private:
  struct Baked {
    FontFamily family;
    float size;
    FaceFonts fonts;
  };
  std::vector<Baked> fonts_;
  mutable std::vector<FontSize> unbaked_;
};

}  // namespace quarnel

/*
 * Lists a family's faces in the order they are tried, leaving out empty ones, and opens them in
 * that same order, so that an index means the same face in both.
 */
#include "window/font_faces.h"

namespace quarnel {

FamilyFaces family_faces(const LookAssets& assets, FontFamily family) {
  FamilyFaces result;
  const auto add = [&result](std::span<const std::uint8_t> face) {
    if (!face.empty()) result.faces.push_back(face);
  };
  if (family == FontFamily::title) add(assets.cinzel_font);
  add(assets.alegreya_font);
  if (!assets.fallback_font.empty()) {
    // The size before adding is the index the face gets, such as 2 after cinzel and alegreya.
    result.arrows = result.missing = result.faces.size();
    add(assets.fallback_font);
  }
  add(assets.symbol_font);
  add(assets.cjk_font);
  return result;
}

FaceFileCoverage::FaceFileCoverage(const FamilyFaces& family)
    : arrows_(family.arrows), missing_(family.missing) {
  faces_.reserve(family.faces.size());
  for (std::span<const std::uint8_t> face : family.faces) faces_.emplace_back(face);
}

}  // namespace quarnel

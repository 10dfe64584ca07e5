#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "window/face_characters.h"
#include "window/face_runs.h"
#include "window/fonts.h"
#include "window/look_assets.h"

namespace quarnel {

// The faces a family writes with, in the order a run of text tries them: "alegreya" for the
// proportional family ("cinzel", then "alegreya" for "title"), then the fallback, symbol and CJK
// faces that the assets hold.
struct FamilyFaces {
  std::vector<std::span<const std::uint8_t>> faces;
  // Both the face of every arrow and the one that draws what no face has: the fallback face
  // when there is one.
  std::size_t arrows = 0;
  std::size_t missing = 0;
};

FamilyFaces family_faces(const LookAssets& assets, FontFamily family);

// What the faces of a family have, from their character maps.
class FaceFileCoverage : public FaceCoverage {
 public:
  explicit FaceFileCoverage(const FamilyFaces& family);

  std::size_t face_count() const override { return faces_.size(); }
  bool has(std::size_t face, char32_t c) const override { return faces_[face].has(c); }
  std::size_t arrow_face() const override { return arrows_; }
  std::size_t missing_face() const override { return missing_; }

 private:
  std::vector<FaceCharacters> faces_;
  std::size_t arrows_;
  std::size_t missing_;
};

}  // namespace quarnel

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

// The faces of a font family as far as choosing among them goes: which characters each has, in
// the order they are tried.
class FaceCoverage {
 public:
  virtual ~FaceCoverage() = default;
  virtual std::size_t face_count() const = 0;
  virtual bool has(std::size_t face, char32_t c) const = 0;
  // The face tried first for arrows, so that they are all drawn at one size.
  virtual std::size_t arrow_face() const = 0;
  // The face that draws what no face has, with its replacement glyph.
  virtual std::size_t missing_face() const = 0;
};

// For each character of a text, the face it is drawn with. The text is cut into runs of one
// script (neutral characters such as spaces, digits and punctuation go with the letters beside
// them, marks with the character they sit on; symbols and arrows form runs of their own), and
// each run takes the first face that has every one of its characters, so that no word mixes
// faces. A run that no single face covers takes, character by character, the first face that
// has it. Invisible characters take the face of their run and are not looked up.
std::vector<std::size_t> choose_faces(std::u32string_view text, const FaceCoverage& faces);

}  // namespace quarnel

#pragma once

#include <cstdint>

namespace quarnel {

// What a character is to the choice of the face it is drawn with.
enum class CharRole : std::uint8_t {
  letter,     // belongs to a script: a word of it is drawn in one face
  neutral,    // spaces, punctuation, digits: drawn with the letters next to them
  inherited,  // combining marks: drawn with the character they sit on
  symbol,     // pictographs, shapes, emoji: runs of their own
  arrow,      // arrows, which all come from one face so that they share one size
  invisible,  // controls, joiners, direction marks, variation selectors: nothing to draw
};

struct CharClass {
  CharRole role;
  // For letters, the script they belong to; characters of one script share a number.
  std::uint32_t script = 0;
  bool operator==(const CharClass&) const = default;
};

CharClass classify_char(char32_t c);

}  // namespace quarnel

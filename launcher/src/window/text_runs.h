#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "window/bidi_text.h"
#include "window/face_runs.h"

namespace quarnel {

// Characters drawn one after the other in one face.
struct TextRun {
  std::size_t face = 0;
  std::u32string text;
  bool operator==(const TextRun&) const = default;
};

// A line of a paragraph of that direction as it is drawn from left to right: shaped and in
// display order (to_display_order), cut into runs of one face each (choose_faces, on the shaped
// text in logical order), without the characters that draw nothing.
std::vector<TextRun> display_runs(std::u32string_view line, TextDirection paragraph,
                                  const FaceCoverage& faces);

}  // namespace quarnel

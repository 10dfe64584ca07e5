/*
 * Turns a logical line into runs to draw: faces are chosen in logical order, runs are built in
 * display order, and `logical` links the two.
 */
#include "window/text_runs.h"

#include "window/char_class.h"

namespace quarnel {

std::vector<TextRun> display_runs(std::u32string_view line, TextDirection paragraph,
                                  const FaceCoverage& faces) {
  const DisplayText display = to_display_order(line, paragraph);
  // Display C B A with logical 2 1 0 gives A B C here.
  std::u32string shaped(display.chars.size(), U'\0');
  for (std::size_t i = 0; i < display.chars.size(); ++i) {
    shaped[display.logical[i]] = display.chars[i];
  }
  const std::vector<std::size_t> chosen = choose_faces(shaped, faces);
  std::vector<TextRun> runs;
  for (std::size_t i = 0; i < display.chars.size(); ++i) {
    const char32_t c = display.chars[i];
    // Skipped before the face comparison, so an invisible character never splits a run.
    if (classify_char(c).role == CharRole::invisible) continue;
    const std::size_t face = chosen[display.logical[i]];
    if (runs.empty() || runs.back().face != face) runs.push_back({face, {}});
    runs.back().text.push_back(c);
  }
  return runs;
}

}  // namespace quarnel

#pragma once

#include <imgui.h>

#include <set>
#include <string_view>
#include <vector>

namespace quarnel {

// The characters the fonts are baked with: Latin and the punctuation of the launcher's own texts,
// and every other character of the texts added since (news from the publisher, which may hold
// any script, symbols and emoji). Baking only these keeps the font atlas small and quick to make.
class GlyphSet {
 public:
  GlyphSet();
  // Adds the characters of a UTF-8 text; true when one of them was not in the set yet.
  bool add_text(std::string_view text);
  // The ranges for the toolkit's atlas: pairs of first and last character, ended by 0. Valid
  // until the next add_text.
  const ImWchar* ranges() const { return ranges_.data(); }
  // The characters added beyond the fixed ranges.
  const std::set<char32_t>& added() const { return added_; }

 private:
  void make_ranges();

  std::set<char32_t> added_;
  std::vector<ImWchar> ranges_;
};

}  // namespace quarnel

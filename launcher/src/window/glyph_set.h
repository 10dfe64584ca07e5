#pragma once

#include <imgui.h>

#include <array>
#include <set>
#include <string_view>
#include <vector>

#include "window/font_faces.h"
#include "window/fonts.h"
#include "window/look_assets.h"

namespace quarnel {

// The characters each face of the two families is baked with. The first face of a family gets
// Latin and the punctuation of the launcher's own texts; every other face (and the first one
// beyond that) gets the characters that the texts added since are drawn with in it (news from
// the publisher, which may hold any script, symbols and emoji), found the way they are drawn:
// shaped, cut into runs and each run given its face (display_runs). Baking only these keeps the
// font atlas small and quick to make.
class GlyphSet {
 public:
  // The faces must outlive the set.
  explicit GlyphSet(const LookAssets& assets);

  // Adds the characters of a UTF-8 text, a paragraph a line; true when a face got one it did
  // not have yet.
  bool add_text(std::string_view text);

  const FamilyFaces& faces(FontFamily family) const { return family_of(family).faces; }
  // The ranges of a face for the toolkit's atlas: pairs of first and last character, ended by 0;
  // null when the face has nothing to bake. Valid until the next add_text.
  const ImWchar* ranges(FontFamily family, std::size_t face) const;
  // The same for the launcher's own characters alone, without those the texts added.
  const ImWchar* own_ranges(FontFamily family, std::size_t face) const;
  // The characters the texts added to any face.
  const std::set<char32_t>& added() const { return added_; }

 private:
  struct FaceGlyphs {
    std::set<char32_t> chars;
    std::vector<ImWchar> ranges;
    std::vector<ImWchar> own_ranges;  // made once, before any text is added
  };
  struct Family {
    FamilyFaces faces;
    FaceFileCoverage coverage;
    std::vector<FaceGlyphs> glyphs;
  };

  const Family& family_of(FontFamily family) const {
    return families_[family == FontFamily::title ? 1 : 0];
  }
  void route_fixed_characters(Family& family);
  bool add_line(Family& family, std::u32string_view line);
  bool add_char(Family& family, std::size_t face, char32_t c);
  void make_ranges(Family& family);

  std::vector<Family> families_;
  std::set<char32_t> added_;
};

}  // namespace quarnel

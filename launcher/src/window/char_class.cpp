#include "window/char_class.h"

#include <algorithm>
#include <array>

namespace quarnel {
namespace {

// Scripts that span blocks far apart, or that the faces cover together (Chinese, Japanese and
// the CJK punctuation), get a number of their own; any other letter takes the number of its
// 128-character block, which keeps one script's letters together closely enough.
enum Script : std::uint32_t {
  kLatin = 1,
  kGreek,
  kCyrillic,
  kArmenian,
  kHebrew,
  kArabic,
  kGeorgian,
  kHangul,
  kCjk,
};
constexpr std::uint32_t kBlockScripts = 0x1000;

struct Range {
  char32_t first;
  char32_t last;
  CharRole role;
  std::uint32_t script;
};

constexpr CharRole L = CharRole::letter;
constexpr CharRole N = CharRole::neutral;
constexpr CharRole M = CharRole::inherited;
constexpr CharRole S = CharRole::symbol;
constexpr CharRole A = CharRole::arrow;
constexpr CharRole I = CharRole::invisible;

// Sorted and without overlaps; characters outside every range are letters of their block.
constexpr std::array kRanges = std::to_array<Range>({
    {0x0000, 0x0008, I, 0},
    {0x0009, 0x0009, N, 0},  // tab
    {0x000A, 0x001F, I, 0},
    {0x0020, 0x0040, N, 0},
    {0x0041, 0x005A, L, kLatin},
    {0x005B, 0x0060, N, 0},
    {0x0061, 0x007A, L, kLatin},
    {0x007B, 0x007E, N, 0},
    {0x007F, 0x009F, I, 0},
    {0x00A0, 0x00BF, N, 0},
    {0x00C0, 0x00D6, L, kLatin},
    {0x00D7, 0x00D7, N, 0},  // ×
    {0x00D8, 0x00F6, L, kLatin},
    {0x00F7, 0x00F7, N, 0},  // ÷
    {0x00F8, 0x02AF, L, kLatin},
    {0x02B0, 0x02FF, N, 0},  // spacing modifiers
    {0x0300, 0x036F, M, 0},
    {0x0370, 0x03FF, L, kGreek},
    {0x0400, 0x052F, L, kCyrillic},
    {0x0530, 0x058F, L, kArmenian},
    {0x0590, 0x05FF, L, kHebrew},
    {0x0600, 0x06FF, L, kArabic},
    {0x0750, 0x077F, L, kArabic},
    {0x08A0, 0x08FF, L, kArabic},
    {0x10A0, 0x10FF, L, kGeorgian},
    {0x1100, 0x11FF, L, kHangul},
    {0x1AB0, 0x1AFF, M, 0},
    {0x1C80, 0x1C8F, L, kCyrillic},
    {0x1C90, 0x1CBF, L, kGeorgian},
    {0x1D00, 0x1DBF, L, kLatin},  // phonetic extensions
    {0x1DC0, 0x1DFF, M, 0},
    {0x1E00, 0x1EFF, L, kLatin},
    {0x1F00, 0x1FFF, L, kGreek},
    {0x2000, 0x200A, N, 0},  // spaces
    {0x200B, 0x200F, I, 0},  // zero-width space and joiners, direction marks
    {0x2010, 0x2027, N, 0},
    {0x2028, 0x202E, I, 0},  // separators, embeddings and overrides
    {0x202F, 0x205F, N, 0},
    {0x2060, 0x206F, I, 0},
    {0x2070, 0x20CF, N, 0},  // super- and subscripts, currency signs
    {0x20D0, 0x20FF, M, 0},
    {0x2100, 0x218F, S, 0},  // letter-like symbols, number forms
    {0x2190, 0x21FF, A, 0},
    {0x2200, 0x2793, S, 0},  // mathematics, technical, shapes, symbols, dingbats
    {0x2794, 0x27BF, A, 0},  // dingbat arrows
    {0x27C0, 0x27EF, S, 0},
    {0x27F0, 0x27FF, A, 0},
    {0x2800, 0x28FF, S, 0},
    {0x2900, 0x297F, A, 0},
    {0x2980, 0x2AFF, S, 0},
    {0x2B00, 0x2B11, A, 0},
    {0x2B12, 0x2B2F, S, 0},
    {0x2B30, 0x2B4F, A, 0},
    {0x2B50, 0x2B59, S, 0},
    {0x2B5A, 0x2BFF, A, 0},
    {0x2C60, 0x2C7F, L, kLatin},
    {0x2D00, 0x2D2F, L, kGeorgian},
    {0x2DE0, 0x2DFF, L, kCyrillic},
    {0x2E00, 0x2E7F, N, 0},  // supplemental punctuation
    {0x2E80, 0x312F, L, kCjk},
    {0x3130, 0x318F, L, kHangul},
    {0x3190, 0x4DBF, L, kCjk},
    {0x4DC0, 0x4DFF, S, 0},
    {0x4E00, 0x9FFF, L, kCjk},
    {0xA640, 0xA69F, L, kCyrillic},
    {0xA720, 0xA7FF, L, kLatin},
    {0xA960, 0xA97F, L, kHangul},
    {0xAB30, 0xAB6F, L, kLatin},
    {0xAC00, 0xD7FF, L, kHangul},
    {0xE000, 0xF8FF, S, 0},  // private use
    {0xF900, 0xFAFF, L, kCjk},
    {0xFB00, 0xFB06, L, kLatin},
    {0xFB13, 0xFB17, L, kArmenian},
    {0xFB1D, 0xFB4F, L, kHebrew},
    {0xFB50, 0xFDFF, L, kArabic},
    {0xFE00, 0xFE0F, I, 0},  // variation selectors
    {0xFE10, 0xFE1F, N, 0},
    {0xFE20, 0xFE2F, M, 0},
    {0xFE30, 0xFE4F, L, kCjk},
    {0xFE50, 0xFE6F, N, 0},
    {0xFE70, 0xFEFE, L, kArabic},
    {0xFEFF, 0xFEFF, I, 0},
    {0xFF00, 0xFFEF, L, kCjk},  // full and half widths
    {0xFFF0, 0xFFFB, I, 0},
    {0xFFFC, 0xFFFF, S, 0},
    {0x1D400, 0x1D7FF, S, 0},  // mathematical letters
    {0x1F000, 0x1F3FA, S, 0},
    {0x1F3FB, 0x1F3FF, M, 0},  // skin tones, drawn with the emoji before them
    {0x1F400, 0x1F7FF, S, 0},
    {0x1F800, 0x1F8FF, A, 0},
    {0x1F900, 0x1FAFF, S, 0},
    {0x20000, 0x3FFFF, L, kCjk},
    {0xE0000, 0xE0FFF, I, 0},  // tags, variation selectors
});

constexpr bool sorted_without_overlaps() {
  for (std::size_t i = 0; i < kRanges.size(); ++i) {
    if (kRanges[i].first > kRanges[i].last) return false;
    if (i > 0 && kRanges[i - 1].last >= kRanges[i].first) return false;
  }
  return true;
}
static_assert(sorted_without_overlaps());

}  // namespace

CharClass classify_char(char32_t c) {
  const auto after =
      std::upper_bound(kRanges.begin(), kRanges.end(), c,
                       [](char32_t value, const Range& range) { return value < range.first; });
  if (after != kRanges.begin()) {
    const Range& range = *(after - 1);
    if (c <= range.last) return {range.role, range.script};
  }
  return {CharRole::letter, kBlockScripts + (c >> 7)};
}

}  // namespace quarnel

/*
 * Converts between UTF-8 and UTF-16 by way of whole code points, handling surrogate pairs here and
 * leaving the UTF-8 side to the common helpers.
 */
#include "platform/encoding/wide_text.h"

#include <vector>

#include "common/utf8.h"

namespace quarnel::platform {

std::u16string utf8_to_utf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char32_t c : decode_utf8_lossy(text)) {
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      // U+1F600 less 0x10000 is 0xF600: the upper ten bits, 0x3D, give 0xD83D and the lower ten,
      // 0x200, give 0xDE00.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string utf16_to_utf8(std::u16string_view text) {
  std::vector<char32_t> code_points;
  code_points.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    if (high && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF) {
      code_points.push_back(
          0x10000 + ((static_cast<char32_t>(unit - 0xD800) << 10) | (text[at + 1] - 0xDC00)));
      // Steps over the low half just used; otherwise it would be read again as unpaired and add a
      // U+FFFD.
      ++at;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      code_points.push_back(0xFFFD);
    } else {
      code_points.push_back(unit);
    }
  }
  return encode_utf8(code_points);
}

}  // namespace quarnel::platform

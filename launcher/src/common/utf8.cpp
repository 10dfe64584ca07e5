/*
 * Checks, decodes and encodes UTF-8, and trims Unicode white space. The readers share decode_one,
 * whose length of 0 marks malformed bytes, and each reacts in its own way: is_valid_utf8 gives up,
 * decode_utf8_lossy puts in U+FFFD, and trim stops and keeps the bytes. For the end of a text,
 * trim steps back with previous_start and lets decode_one confirm the guess.
 */
#include "common/utf8.h"

namespace quarnel {
namespace {

// Decodes one code point starting at bytes[i]; returns its length, or 0 when malformed.
std::size_t decode_one(std::string_view bytes, std::size_t i, char32_t& out) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    out = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is malformed; this also keeps the loop below in
  // range.
  if (i + length > bytes.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: for C3 A9, value goes from 3 to (3 << 6) | 0x29 =
    // 0xE9.
    value = (value << 6) | (next & 0x3F);
  }
  // Refuses overlong forms, surrogates and values past the Unicode range. C0 80 decodes to 0,
  // which is below the two-byte minimum of 0x80.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  out = value;
  return length;
}

// Start of the code point that ends just before `end`.
std::size_t previous_start(std::string_view text, std::size_t end) {
  // Needs end > 0, which the loop in trim ensures.
  std::size_t start = end - 1;
  // Steps back over continuation bytes, four bytes at most. The result is only a candidate, as the
  // bytes there may still be malformed.
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
    --start;
  }
  return start;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    char32_t c;
    const std::size_t length = decode_one(bytes, i, c);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::vector<char32_t> decode_utf8_lossy(std::string_view bytes) {
  std::vector<char32_t> code_points;
  // Enough for any input, since each code point uses up at least one byte.
  code_points.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    char32_t c = 0xFFFD;
    const std::size_t length = decode_one(bytes, i, c);
    code_points.push_back(length == 0 ? char32_t{0xFFFD} : c);
    // Moves on by a single byte after a fault, so a valid character behind it survives: E2 82 41
    // gives U+FFFD, U+FFFD and "A".
    i += length == 0 ? 1 : length;
  }
  return code_points;
}

std::string encode_utf8(const std::vector<char32_t>& code_points) {
  std::string text;
  text.reserve(code_points.size());
  for (const char32_t c : code_points) {
    if (c < 0x80) {
      text.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      text.push_back(static_cast<char>(0xC0 | (c >> 6)));
      text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // U+20AC becomes E2 82 AC: its top four bits, then two groups of six.
      text.push_back(static_cast<char>(0xE0 | (c >> 12)));
      text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      text.push_back(static_cast<char>(0xF0 | (c >> 18)));
      text.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return text;
}

bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    char32_t c;
    const std::size_t length = decode_one(text, begin, c);
    // Text of white space alone brings begin to the end, so the second loop does not run and the
    // result is empty.
    if (length == 0 || !is_unicode_space(c)) break;
    begin += length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t start = previous_start(text, end);
    char32_t c;
    // The decoded length must reach exactly to end; otherwise stray bytes follow the character and
    // the tail is left as it is.
    if (start < begin || decode_one(text, start, c) != end - start || !is_unicode_space(c)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace quarnel

/*
 * Copies a text from front to back, putting escapes in place of control characters and malformed
 * bytes. The loop in visible_text takes one ASCII byte, one malformed byte or one whole UTF-8
 * sequence off the front per turn, so it ends once the view is empty. sequence_length decides
 * which of the last two it is.
 */
#include "common/visible_text.h"

#include "common/text.h"
#include "common/utf8.h"

namespace quarnel {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Takes the lowest `digits` hex digits, highest first, and drops anything above them: 0x1B with
// two digits is shifted by 4, then 0, giving "1b".
std::string hex_escape(std::string_view prefix, unsigned value, int digits) {
  std::string escape(prefix);
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    escape += kHexDigits[(value >> shift) & 0xF];
  return escape;
}

std::string ascii_escape(char c) {
  switch (c) {
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    default:
      return hex_escape("\\x", static_cast<unsigned char>(c), 2);
  }
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0 when there is none.
std::size_t sequence_length(std::string_view text) {
  // front() needs a non-empty text, which the caller's loop ensures.
  const auto lead = static_cast<unsigned char>(text.front());
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  }
  // The lead byte alone proves little: 0xE0 0x80 0x80 has a fitting lead but is overlong, so the
  // whole sequence is validated.
  if (length == 0 || length > text.size() || !is_valid_utf8(text.substr(0, length))) return 0;
  return length;
}

// U+0080 to U+009F, which UTF-8 writes as 0xC2 0x80 to 0xC2 0x9F.
bool is_c1_control(std::string_view sequence) {
  return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
         static_cast<unsigned char>(sequence[1]) <= 0x9F;
}

}  // namespace

std::string visible_text(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const char c = text.front();
    if (static_cast<unsigned char>(c) < 0x80) {
      if (is_ascii_control(c)) {
        shown += ascii_escape(c);
      } else {
        shown += c;
      }
      text.remove_prefix(1);
      continue;
    }
    const std::size_t length = sequence_length(text);
    // One byte is dropped, not the presumed sequence, so text after a broken lead survives: 0xE2
    // 0x41 becomes "\xe2A".
    if (length == 0) {
      shown += hex_escape("\\x", static_cast<unsigned char>(c), 2);
      text.remove_prefix(1);
      continue;
    }
    const std::string_view sequence = text.substr(0, length);
    if (is_c1_control(sequence)) {
      shown += hex_escape("\\u", static_cast<unsigned char>(sequence[1]), 4);
    } else {
      shown += sequence;
    }
    text.remove_prefix(length);
  }
  return shown;
}

}  // namespace quarnel

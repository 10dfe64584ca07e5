/*
 * Byte-wise text helpers that ignore the locale, so the same input gives the same result on every
 * system. The parsers return nullopt for the whole text at the first fault and never a partial
 * value.
 */
#include "common/text.h"

#include <algorithm>

namespace quarnel {
std::string ascii_lower(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

bool is_ascii_control(char c) {
  // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20 without
  // this cast.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

bool has_ascii_control(std::string_view text) {
  return std::any_of(text.begin(), text.end(), is_ascii_control);
}

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
  // The size test comes first because the subtraction would wrap around for a text shorter than
  // the suffix.
  return text.size() >= suffix.size() &&
         ascii_lower(text.substr(text.size() - suffix.size())) == ascii_lower(suffix);
}

std::optional<std::uint64_t> parse_u64(std::string_view text) {
  // Only one sign is dropped: "++5" fails in the loop, and "+" alone fails the empty test that
  // follows.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, since unsigned overflow wraps silently. With value
    // 1844674407370955161, digit 5 passes and gives UINT64_MAX, while digit 6 lowers the bound by
    // one and is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

bool is_sha256_text(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::optional<std::vector<std::uint8_t>> decode_hex(std::string_view text) {
  // The loop reads two characters at a time, so an even length keeps text[i + 1] in range. Empty
  // text passes and gives no bytes.
  if (text.size() % 2 != 0) return std::nullopt;
  const auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = nibble(text[i]);
    const int low = nibble(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "a7" becomes 10 * 16 + 7 = 167.
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

std::string encode_hex(const std::uint8_t* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    text.push_back(kDigits[bytes[i] >> 4]);
    text.push_back(kDigits[bytes[i] & 0x0F]);
  }
  return text;
}

}  // namespace quarnel

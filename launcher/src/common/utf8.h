#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// Code points of the text; each malformed byte becomes U+FFFD.
std::vector<char32_t> decode_utf8_lossy(std::string_view bytes);

std::string encode_utf8(const std::vector<char32_t>& code_points);

// Unicode's White_Space property.
bool is_unicode_space(char32_t c);

// Removes Unicode white space at both ends; malformed bytes count as text.
std::string_view trim(std::string_view text);

}  // namespace quarnel

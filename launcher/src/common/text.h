#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel {

// Lowers ASCII letters only; every other byte is kept.
std::string ascii_lower(std::string_view text);

// Whether the text ends with the suffix, ASCII letters compared without regard to case.
bool ends_with_ignoring_case(std::string_view text, std::string_view suffix);

// The ASCII control characters: below 0x20, and 0x7F.
bool is_ascii_control(char c);
bool has_ascii_control(std::string_view text);

// A decimal unsigned 64-bit number: digits only, an optional leading "+", no blanks.
std::optional<std::uint64_t> parse_u64(std::string_view text);

// Hexadecimal text (either letter case, even length) to bytes.
std::optional<std::vector<std::uint8_t>> decode_hex(std::string_view text);

// 64 characters from 0-9 and a-f: the only form in which a SHA-256 is listed, stored or used as a
// name.
bool is_sha256_text(std::string_view text);

// Lower-case hexadecimal text of bytes.
std::string encode_hex(const std::uint8_t* bytes, std::size_t size);

}  // namespace quarnel

/*
 * Folds text into one line of bounded length and, separately, checks addresses against a fixed
 * rule. Text is decoded first, so limits count code points and not bytes. An address is passed
 * back unchanged or refused, never repaired.
 */
#include "common/clean_text.h"

#include <vector>

#include "common/utf8.h"

namespace quarnel {
namespace {

bool is_separator(char32_t c) {
  // Zero-width characters and direction controls count too, so a zero-width space inside a word
  // splits it in two.
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || is_unicode_space(c) ||
         (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

void trim_trailing_space(std::vector<char32_t>& chars) {
  while (!chars.empty() && is_unicode_space(chars.back())) chars.pop_back();
}

// The host runs from behind "//" to the first "/", "?" or "#"; it must not be empty, hold "@"
// (user information) or begin with "." or ":".
bool has_plain_host(std::string_view url) {
  // Needs an address that contains "//"; the caller has matched a scheme before it gets here.
  const std::size_t start = url.find("//") + 2;
  const std::size_t end = url.find_first_of("/?#", start);
  const std::string_view host =
      url.substr(start, end == std::string_view::npos ? end : end - start);
  return !host.empty() && host.find('@') == std::string_view::npos && host.front() != '.' &&
         host.front() != ':';
}

bool is_acceptable_address(std::string_view url) {
  if (url.size() > 300 || url.size() < 8) return false;
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80 || c < 0x20 || c == 0x7F || c == ' ' || c == '"' || c == '<' || c == '>' ||
        c == '\\') {
      return false;
    }
  }
  if (url.starts_with("https://")) return has_plain_host(url);
  for (const std::string_view local : {"http://127.0.0.1", "http://localhost"}) {
    if (url.starts_with(local) && url.size() > local.size()) {
      // The character after the name must end it, so a longer host that merely begins with
      // "localhost" is refused, as is the bare name.
      const char next = url[local.size()];
      if (next == ':' || next == '/') return has_plain_host(url);
    }
  }
  return false;
}

}  // namespace

std::string clean_text(std::string_view text, std::size_t limit) {
  std::vector<char32_t> chars;
  bool pending_space = false;
  for (const char32_t c : decode_utf8_lossy(text)) {
    if (is_separator(c)) {
      // The space is only written before the next kept character, so runs at either end leave
      // none.
      pending_space = !chars.empty();
      continue;
    }
    if (pending_space) chars.push_back(U' ');
    pending_space = false;
    chars.push_back(c);
  }
  trim_trailing_space(chars);
  if (chars.size() > limit) {
    // With limit 10, twelve characters are cut to 7 and get three dots; with limit 2, only two
    // dots remain.
    chars.resize(limit >= 3 ? limit - 3 : 0);
    trim_trailing_space(chars);
    for (int i = 0; i < 3 && chars.size() < limit; ++i) chars.push_back(U'.');
  }
  return encode_utf8(chars);
}

std::optional<std::string> is_safe_web_url(std::string_view url) {
  if (!is_acceptable_address(url)) return std::nullopt;
  return std::string(url);
}

}  // namespace quarnel

/*
 * Tells whether a text is a SHA-256 in hexadecimal, with upper-case digits refused.
 */
#include "install/digest_text.h"

#include <algorithm>

namespace quarnel {

bool is_sha256_text(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace quarnel

#pragma once

#include <string>
#include <string_view>

namespace quarnel::platform {

// UTF-8 to UTF-16 for the wide-character system interfaces; malformed bytes become U+FFFD.
std::u16string utf8_to_utf16(std::string_view text);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8(std::u16string_view text);

}  // namespace quarnel::platform

#include "platform/encoding/ansi_text.h"

namespace quarnel::platform {

std::string to_system_ansi(std::u16string_view text) {
  std::string out;
  for (const char16_t unit : text) {
    if (unit >= 0xDC00 && unit <= 0xDFFF) continue;  // the second half of a pair
    out += unit < 0x80 ? static_cast<char>(unit) : '?';
  }
  return out;
}

}  // namespace quarnel::platform

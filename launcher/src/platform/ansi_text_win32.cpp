/*
 * Converts UTF-16 to the ANSI code page in two passes, one to measure and one to write.
 */
#include <windows.h>

#include "platform/ansi_text.h"

namespace quarnel::platform {

std::string to_system_ansi(std::u16string_view text) {
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  const int size =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, nullptr, 0, "?", nullptr);
  // A failed measurement still gives text, one "?" per UTF-16 unit, so a surrogate pair yields
  // two.
  if (size <= 0) return std::string(text.size(), '?');
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, out.data(), size, "?", nullptr);
  return out;
}

}  // namespace quarnel::platform

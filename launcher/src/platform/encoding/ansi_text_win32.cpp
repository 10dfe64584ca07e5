#include <windows.h>

#include "platform/encoding/ansi_text.h"

namespace quarnel::platform {
namespace {

// The system's ANSI code page, which other programs read such copies with. The launcher's own
// code page (GetACP) is UTF-8 by its manifest and says nothing about the system's.
UINT system_ansi_code_page() {
  DWORD page = 0;
  const int read =
      GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                     reinterpret_cast<LPWSTR>(&page), sizeof page / sizeof(wchar_t));
  return read > 0 && page != 0 ? page : CP_ACP;
}

}  // namespace

std::string to_system_ansi(std::u16string_view text) {
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  const UINT page = system_ansi_code_page();
  // UTF-8 takes neither the best-fit flag nor a default character, and never needs them.
  const bool utf8 = page == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const char* fallback = utf8 ? nullptr : "?";
  const int size = WideCharToMultiByte(page, flags, wide, length, nullptr, 0, fallback, nullptr);
  if (size <= 0) return std::string(text.size(), '?');
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(page, flags, wide, length, out.data(), size, fallback, nullptr);
  return out;
}

}  // namespace quarnel::platform

#include "common/visible_text.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(VisibleText, ShowsEveryControlCharacterAsAnEscape) {
  using namespace std::string_literals;
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"Data/level 1.pack", "Data/level 1.pack"},
      {"a\nb", "a\\nb"},
      {"a\r\n\tb", "a\\r\\n\\tb"},
      {"a\0b"s, "a\\x00b"},
      {"\x1b[2J", "\\x1b[2J"},
      {"del\x7f", "del\\x7f"},
      // C1 controls: NEL, and CSI, which some terminals take as ESC [.
      {"a\xC2\x85z\xC2\x9B", "a\\u0085z\\u009b"},
      // Bytes that are not UTF-8: a stray continuation, an overlong, a sequence cut short.
      {"\x80x\xC0\xAFy\xE2\x82", "\\x80x\\xc0\\xafy\\xe2\\x82"},
      // Printable text past ASCII, backslashes and the first character after the C1 range stay.
      {"Configurações\xC2\xA0\xF0\x9F\x8E\xAE", "Configurações\xC2\xA0\xF0\x9F\x8E\xAE"},
      {"C:\\Games\\Vormi", "C:\\Games\\Vormi"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(visible_text(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace quarnel

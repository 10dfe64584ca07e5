/*
 * Pins down the text helpers by example: UTF-8 validation and trimming, number and hex parsing,
 * shortening for display, and the filter for web addresses. Most cases sit on an edge, such as one
 * digit too many or one byte past a limit, so a changed bound shows up as a failed line.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include "common/clean_text.h"
#include "common/utf8.h"

namespace quarnel {
namespace {

TEST(Utf8, ValidatesWellFormedTextOnly) {
  EXPECT_TRUE(is_valid_utf8("plain"));
  EXPECT_TRUE(is_valid_utf8("Configurações \xF0\x9F\x8E\xAE"));
  EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));          // overlong slash
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(is_valid_utf8("\xF4\x90\x80\x80"));  // past U+10FFFF
  EXPECT_FALSE(is_valid_utf8("abc\xE2\x82"));       // cut short
  EXPECT_FALSE(is_valid_utf8("\xFF"));
}

TEST(Utf8, TrimRemovesUnicodeSpaceAtBothEnds) {
  EXPECT_EQ(trim("  en-GB \t\r\n"), "en-GB");
  EXPECT_EQ(trim("\xC2\xA0\xE3\x80\x80x\xE2\x80\xA8"), "x");  // NBSP, ideographic, line sep
  EXPECT_EQ(trim("   "), "");
  EXPECT_EQ(trim("a b"), "a b");
  // Trimming has to cope with text that is not UTF-8: the stray byte stays and the blank after it
  // still goes.
  EXPECT_EQ(trim("\xFF "), "\xFF");
}

TEST(Text, ParseU64AcceptsDigitsWithOptionalPlus) {
  EXPECT_EQ(parse_u64("0"), 0u);
  EXPECT_EQ(parse_u64("+42"), 42u);
  EXPECT_EQ(parse_u64("18446744073709551615"), UINT64_MAX);
  // The fourth entry is UINT64_MAX plus one, which must fail instead of wrapping. Blanks are not
  // skipped, so callers have to trim first.
  for (const char* bad : {"", "+", "-5", "18446744073709551616", "12a", " 1", "1.0", "++1"}) {
    EXPECT_FALSE(parse_u64(bad).has_value()) << bad;
  }
}

TEST(Text, HexRoundTripsAndRejectsOddOrForeignDigits) {
  const auto bytes = decode_hex("00ffA5");
  ASSERT_TRUE(bytes);
  // Decoding takes either case, encoding writes lower case: "A5" comes back as "a5".
  EXPECT_EQ(encode_hex(bytes->data(), bytes->size()), "00ffa5");
  EXPECT_FALSE(decode_hex("abc"));
  EXPECT_FALSE(decode_hex("zz"));
  EXPECT_FALSE(decode_hex("a "));
}

TEST(Text, Sha256TextIsSixtyFourLowerCaseHexDigits) {
  const std::string digest(64, 'a');
  EXPECT_TRUE(is_sha256_text(digest));
  EXPECT_TRUE(is_sha256_text(std::string(32, '0') + std::string(32, 'f')));
  for (const std::string& bad : {std::string(63, 'a'), std::string(65, 'a'), std::string(64, 'A'),
                                 std::string(63, 'a') + "g", std::string()}) {
    EXPECT_FALSE(is_sha256_text(bad)) << bad;
  }
}

TEST(CleanText, FoldsSeparatorsAndShortens) {
  EXPECT_EQ(clean_text("  \n hello\r\n\tworld \xE2\x80\x8B ", 100), "hello world");
  // The literal is split because a "b" straight after \xAE would be read as another digit of the
  // hex escape.
  EXPECT_EQ(clean_text("a\xE2\x80\xAE"
                       "b",
                       100),
            "a b");  // bidirectional override
  // The three dots count towards the limit: seven characters and the dots make 10.
  EXPECT_EQ(clean_text("abcdefghijkl", 10), "abcdefg...");
  // The seventh character is a blank, which is dropped before the dots, so the result is 9 long.
  EXPECT_EQ(clean_text("abcdef hijkl", 10), "abcdef...");
  // The limit counts characters, not bytes: seven two-byte letters are kept, and none is cut in
  // half.
  EXPECT_EQ(clean_text("ãããããããããããã", 10), "ããããããã...");
  EXPECT_EQ(clean_text("exactly10!", 10), "exactly10!");
}

TEST(SafeWebUrl, AcceptsOnlyPlainHttpsOrLocalAddresses) {
  for (const char* good : {"https://example.org/news?id=1", "http://127.0.0.1:8080/a",
                           "http://localhost/x", "https://a"}) {
    EXPECT_EQ(is_safe_web_url(good), std::optional<std::string>(good)) << good;
  }
  // Includes hosts that only begin like a local one, a user name before the host, and characters
  // that could break out of a quoted or marked-up context.
  for (const char* bad :
       {"HTTPS://example.org", "http://example.org/", "https://", "https://user@host/",
        "https://.evil", "https://:80/", "https://a b", "https://a\"b", "javascript:alert(1)",
        "http://localhost.evil.org/", "https://ex\xC3\xA1mple.org", "https://a<b>"}) {
    EXPECT_FALSE(is_safe_web_url(bad)) << bad;
  }
  EXPECT_FALSE(is_safe_web_url("https://" + std::string(293, 'a')));
  EXPECT_TRUE(is_safe_web_url("https://" + std::string(292, 'a')));
  EXPECT_FALSE(is_safe_web_url("http://localhost"));  // nothing after the local host
}

}  // namespace
}  // namespace quarnel

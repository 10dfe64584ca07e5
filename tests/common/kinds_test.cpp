/*
 * Checks how free-form language and client names map to enum values, where language has a fallback
 * and client has none.
 */
#include "common/kinds.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(ParseLang, EnglishTagsAndEverythingElsePortuguese) {
  for (const char* en : {"en", "EN_us", " en-GB ", "C", "posix", "POSIX", "en_US.UTF-8"}) {
    EXPECT_EQ(parse_lang(en), Lang::en) << en;
  }
  // An encoding suffix does not make a tag English by itself: "en_US.UTF-8" passes above,
  // "en.UTF-8" falls back to Portuguese.
  for (const char* pt : {"pt", "pt-BR", "fr", "", "english", "en.UTF-8", "\xFF"}) {
    EXPECT_EQ(parse_lang(pt), Lang::pt) << pt;
  }
}

TEST(ParseClient, TrimsAndIgnoresCase) {
  EXPECT_EQ(parse_client(" Unity "), ClientKind::unity);
  EXPECT_EQ(parse_client("MAIN"), ClientKind::main);
  EXPECT_FALSE(parse_client("beta"));
  EXPECT_FALSE(parse_client(""));
}

}  // namespace
}  // namespace quarnel

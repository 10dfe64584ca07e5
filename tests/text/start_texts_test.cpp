/*
 * Fixes the full refusal text for an argument that is not UTF-8, with a one-digit and a two-digit
 * position.
 */
#include "text/start_texts.h"

#include <gtest/gtest.h>

namespace quarnel {
namespace {

TEST(StartTexts, InvalidArgumentNamesItsPositionInEitherLanguage) {
  EXPECT_EQ(invalid_argument_text(2, Lang::pt),
            "quarnel-launcher: o argumento 2 não é texto UTF-8 válido");
  EXPECT_EQ(invalid_argument_text(13, Lang::en),
            "quarnel-launcher: argument 13 is not valid UTF-8 text");
}

}  // namespace
}  // namespace quarnel

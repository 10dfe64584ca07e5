/*
 * Checks how wrap_rows breaks a text into rows of a given width and shortens what exceeds the
 * allowed number of rows. The fixture lends its canvas the toolkit's fonts, and the same canvas
 * serves for wrapping and for measuring the result. Several cases first assert the width of their
 * text, so that a change of font cannot quietly turn them into a different case.
 */
#include "window/wrapped_text.h"

#include <gtest/gtest.h>

#include <string>

#include "toolkit_context.h"
#include "window/kit_text.h"

namespace quarnel {
namespace {

// U+2026 in UTF-8. It takes three bytes, which is the 3 cut off the end of a row below.
constexpr const char* kEllipsis = "\xE2\x80\xA6";

class TextRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so no test measures with a canvas whose
    // fonts were not set.
    if (!toolkit.has_fonts()) GTEST_SKIP() << "no font to measure with";
    canvas.fonts = &toolkit.fonts();
  }

  float width(const std::string& text, FontFamily family, float size) const {
    return text_width(canvas, text, family, size);
  }

  // Declared before the canvas, which points to its fonts, and therefore destroyed after it.
  ToolkitContext toolkit;
  Canvas canvas;
};

std::string repeated(const std::string& words, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += (i == 0 ? "" : " ") + words;
  return text;
}

TEST_F(TextRowsTest, StatusLineIsCutToOneRow) {
  const std::string fits = "Downloading the update...";
  EXPECT_EQ(wrap_rows(canvas, fits, FontFamily::title, 17, 600, 1), std::vector<std::string>{fits});

  const std::string long_status = repeated("A new launcher version is ready.", 6);
  ASSERT_GT(width(long_status, FontFamily::title, 17), 600);
  const std::vector<std::string> rows =
      wrap_rows(canvas, long_status, FontFamily::title, 17, 600, 1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].ends_with(kEllipsis));
  EXPECT_LE(width(rows[0], FontFamily::title, 17), 600);
  // Without its ellipsis the row must be an unchanged beginning of the text.
  EXPECT_TRUE(long_status.starts_with(rows[0].substr(0, rows[0].size() - 3)));
}

TEST_F(TextRowsTest, ErrorTextWrapsToAtMostTwoRows) {
  const std::string two_rows = repeated("The download failed for a file.", 7);
  ASSERT_GT(width(two_rows, FontFamily::proportional, 15), 1120);
  // Two full rows hold 2240. The 200 to spare allow for the space left at the end of the first row
  // when the break falls between words.
  ASSERT_LT(width(two_rows, FontFamily::proportional, 15), 2 * 1120 - 200);
  const std::vector<std::string> rows =
      wrap_rows(canvas, two_rows, FontFamily::proportional, 15, 1120, 2);
  ASSERT_EQ(rows.size(), 2u);
  // The space at the break belongs to neither row, so putting one back must restore the text.
  EXPECT_EQ(rows[0] + " " + rows[1], two_rows);  // broken between words, nothing lost
  for (const std::string& row : rows) {
    EXPECT_LE(width(row, FontFamily::proportional, 15), 1120);
  }

  const std::string three_rows = repeated("The download failed for a file.", 20);
  const std::vector<std::string> cut =
      wrap_rows(canvas, three_rows, FontFamily::proportional, 15, 1120, 2);
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_FALSE(cut[0].ends_with(kEllipsis));
  EXPECT_TRUE(cut[1].ends_with(kEllipsis));
  EXPECT_LE(width(cut[1], FontFamily::proportional, 15), 1120);

  EXPECT_TRUE(wrap_rows(canvas, "", FontFamily::proportional, 15, 1120, 2).empty());
  // Spaces alone count as no text, so the caller gets no blank row to draw.
  EXPECT_TRUE(wrap_rows(canvas, "   ", FontFamily::proportional, 15, 1120, 2).empty());
}

TEST_F(TextRowsTest, AWordWiderThanTheRowStillTakesRows) {
  // There is no space to break at, so the word itself has to be split. It is too long for two
  // rows, so the second ends in an ellipsis.
  const std::string word(400, 'W');
  const std::vector<std::string> rows =
      wrap_rows(canvas, word, FontFamily::proportional, 13.5f, 264, 2);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_FALSE(rows[0].empty());
  EXPECT_TRUE(rows[1].ends_with(kEllipsis));
}

}  // namespace
}  // namespace quarnel

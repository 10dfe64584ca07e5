/*
 * Fixes the exact text of small label patterns that are put together from finished parts, and the
 * day number that relative dates are counted from. The last test joins the two: utc_day_number
 * feeds relative_date, whose word goes into card_date_line.
 */
#include "text/window_patterns.h"

#include <gtest/gtest.h>

#include "text/formatters.h"

namespace quarnel {
namespace {

// The bytes C2 B7 are the middle dot in UTF-8, with one space on each side in the labels and two
// between remaining time and speed.
TEST(WindowPatterns, KeepTheirExactSeparators) {
  EXPECT_EQ(version_label("0.1.0"), "v0.1.0");
  EXPECT_EQ(card_date_line("57", "yesterday"), "Build 57 \xC2\xB7 yesterday");
  EXPECT_EQ(card_date_line("", "ontem"), "ontem");
  EXPECT_EQ(build_label(57), "Build 57");
  EXPECT_EQ(client_with_build("Main client", 57), "Main client \xC2\xB7 57");
  EXPECT_EQ(remaining_and_speed("2 min 05 s left", "1.5 MB/s"),
            "2 min 05 s left  \xC2\xB7  1.5 MB/s");
  EXPECT_EQ(carousel_counter(3, 6, 6), "3 - 6 / 6");
  EXPECT_EQ(labelled_value("Versão do launcher", "0.1.0"), "Versão do launcher: 0.1.0");
}

TEST(WindowPatterns, ProgressTextInBothLanguages) {
  EXPECT_EQ(progress_text(500000000, 900000000, 3, 7, Lang::en),
            "500.0 MB of 900.0 MB  \xC2\xB7  3/7 files");
  EXPECT_EQ(progress_text(500000000, 900000000, 3, 7, Lang::pt),
            "500,0 MB de 900,0 MB  \xC2\xB7  3/7 arquivos");
  EXPECT_EQ(progress_text(0, 999, 0, 1, Lang::en), "0 B of 999 B  \xC2\xB7  0/1 files");
}

// The day is rounded down, so one second before midnight belongs to the day before, and a time
// before 1970, here by 30 hours, gives 0 instead of a negative day.
TEST(UtcDayNumber, CountsWholeUtcDaysAndNeverGoesNegative) {
  using namespace std::chrono;
  const sys_days march_10{year{2024} / March / 10};
  EXPECT_EQ(utc_day_number(march_10), days_from_civil(2024, 3, 10));
  EXPECT_EQ(utc_day_number(march_10 + hours{23} + minutes{59}), days_from_civil(2024, 3, 10));
  EXPECT_EQ(utc_day_number(march_10 - seconds{1}), days_from_civil(2024, 3, 9));
  EXPECT_EQ(utc_day_number(system_clock::time_point{}), 0);
  EXPECT_EQ(utc_day_number(system_clock::time_point{} - hours{30}), 0);
  // A card dated the day before reads yesterday.
  EXPECT_EQ(card_date_line("57", relative_date("2024-03-09", utc_day_number(march_10), Lang::en)),
            "Build 57 \xC2\xB7 yesterday");
  EXPECT_EQ(card_date_line("57", relative_date("2024-03-09", utc_day_number(march_10), Lang::pt)),
            "Build 57 \xC2\xB7 ontem");
}

}  // namespace
}  // namespace quarnel

/*
 * Fixes how sizes, speeds, durations and dates are written out, along with a sample of the fixed
 * interface texts. The tests compare finished strings, mostly in both languages, and the date
 * tests pass today in as a day number from days_from_civil, so their results do not depend on the
 * clock.
 */
#include "text/formatters.h"

#include <gtest/gtest.h>

#include "text/interface_texts.h"

namespace quarnel {
namespace {

// The unit follows from the raw byte count: 999999 is below 1000000, so it stays in KB, and
// 999.999 then rounds up to 1000.0 KB instead of becoming 1.0 MB.
TEST(SizeText, ChoosesTheUnitBeforeRounding) {
  const struct {
    std::uint64_t bytes;
    const char* en;
    const char* pt;
  } cases[] = {
      {0, "0 B", "0 B"},
      {999, "999 B", "999 B"},
      {1000, "1.0 KB", "1,0 KB"},
      {999999, "1000.0 KB", "1000,0 KB"},
      {1000000, "1.0 MB", "1,0 MB"},
      {1500000000, "1.5 GB", "1,5 GB"},
      {UINT64_MAX, "18446744073.7 GB", "18446744073,7 GB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(size_text(c.bytes, Lang::en), c.en);
    EXPECT_EQ(size_text(c.bytes, Lang::pt), c.pt);
  }
}

// A speed can lie outside the range of a 64-bit size and is brought into it: -5 becomes 0, and
// 1e300 becomes the largest size, the same 18446744073.7 GB that UINT64_MAX gives above.
TEST(SpeedText, ClampsAndAddsPerSecond) {
  EXPECT_EQ(speed_text(1536000, Lang::en), "1.5 MB/s");
  EXPECT_EQ(speed_text(1536000, Lang::pt), "1,5 MB/s");
  EXPECT_EQ(speed_text(-5, Lang::en), "0 B/s");
  EXPECT_EQ(speed_text(1e300, Lang::en), "18446744073.7 GB/s");
}

TEST(DurationText, SecondsMinutesHours) {
  EXPECT_EQ(duration_text(59), "59 s");
  EXPECT_EQ(duration_text(60), "1 min 00 s");
  EXPECT_EQ(duration_text(185), "3 min 05 s");
  EXPECT_EQ(duration_text(3600), "1 h 00 min");
  EXPECT_EQ(duration_text(7620), "2 h 07 min");
  EXPECT_EQ(remaining_text(125, Lang::pt), "faltam 2 min 05 s");
  EXPECT_EQ(remaining_text(125, Lang::en), "2 min 05 s left");
}

// Weeks are whole sevens: 34 / 7 gives 4 weeks, and at 35 days the date itself is shown.
TEST(RelativeDate, CountsDaysAndWeeks) {
  const std::int64_t today = days_from_civil(2024, 3, 20);
  const auto date = [](int days_ago) {
    const std::int64_t day = days_from_civil(2024, 3, 20) - days_ago;
    // Render through the civil calendar by searching the month: small helper for tests.
    for (int m = 1; m <= 12; ++m) {
      // Day 31 is tried in short months too, where it counts on into the next one, so 2 March
      // would come back as 2024-02-31. The offsets used here avoid such days.
      for (int d = 1; d <= 31; ++d) {
        if (days_from_civil(2024, unsigned(m), unsigned(d)) == day) {
          char text[11];
          std::snprintf(text, sizeof text, "2024-%02d-%02d", m, d);
          return std::string(text);
        }
      }
    }
    return std::string();
  };
  const struct {
    int days_ago;
    const char* en;
    const char* pt;
  } cases[] = {
      {0, "today", "hoje"},
      {1, "yesterday", "ontem"},
      {6, "6 days ago", "há 6 dias"},
      {7, "last week", "semana passada"},
      {13, "last week", "semana passada"},
      {14, "2 weeks ago", "há 2 semanas"},
      {34, "4 weeks ago", "há 4 semanas"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(relative_date(date(c.days_ago), today, Lang::en), c.en) << c.days_ago;
    EXPECT_EQ(relative_date(date(c.days_ago), today, Lang::pt), c.pt) << c.days_ago;
  }
  EXPECT_EQ(relative_date(date(35), today, Lang::en), date(35));
  EXPECT_EQ(relative_date("2024-02-14", today, Lang::pt), "14/02/2024");
}

// Text that is not shaped like a date is cut to ten characters, seven of its own and three dots.
TEST(RelativeDate, AbsoluteFormForFutureOddAndUncheckedDates) {
  const std::int64_t today = days_from_civil(2024, 3, 2);
  EXPECT_EQ(relative_date("2024-02-31", today, Lang::en), "today");  // counts as 2 March
  EXPECT_EQ(relative_date("2024-03-09", today, Lang::pt), "09/03/2024");
  EXPECT_EQ(relative_date("2023-11-05", today, Lang::en), "2023-11-05");
  EXPECT_EQ(relative_date("2023-13-05", today, Lang::pt), "05/13/2023");  // shape only
  EXPECT_EQ(relative_date("2023-13-05", today, Lang::en), "2023-13-05");
  EXPECT_EQ(relative_date("yesterday, at\nnoon", today, Lang::en), "yesterd...");
  EXPECT_EQ(days_from_civil(1970, 1, 1), 0);
}

TEST(InterfaceTexts, KeyedTablesInBothLanguages) {
  EXPECT_EQ(text(TextKey::ReadyToPlay, Lang::en), "Ready to play");
  EXPECT_EQ(text(TextKey::FreeSpaceHint, Lang::pt),
            "Libere espaço no disco ou escolha outra pasta.");
  EXPECT_EQ(activity_text(Activity::StartingGame, Lang::pt), "Abrindo o jogo...");
  EXPECT_EQ(activity_text(Activity::CheckingUpdates, Lang::en), "Looking for updates...");
  EXPECT_EQ(tag_text(FeedTag::maintenance, Lang::pt), "MANUTENÇÃO");
  EXPECT_EQ(fixed_text(FixedText::PlayAnyway, Lang::en), "Play anyway");
  EXPECT_EQ(language_name(Lang::pt), "Português");
}

}  // namespace
}  // namespace quarnel

/*
 * Checks the one-line download display: its wording, how often it is redrawn and how it is wiped.
 * TerminalProgress takes byte and file counts as separate events and draws nothing until it has
 * both. The tests write to a string and move a clock by hand, so the exact output and timing can
 * be compared without waiting.
 */
#include "game/terminal_progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace quarnel {
namespace {

using namespace std::chrono_literals;
using progress::BytesDone;
using progress::FilesDone;

TEST(ProgressLineText, FiguresInBothLanguages) {
  // With no rate and no time left, both parts drop out of the line together with their separators.
  const ProgressFigures early{1500000, 20900000, std::nullopt, std::nullopt, 0, 3};
  const ProgressFigures running{12300000, 20900000, 5200000.0, 2, 1, 3};
  const struct {
    ProgressFigures figures;
    Lang lang;
    std::string text;
  } cases[] = {
      {early, Lang::en, "1.5 MB / 20.9 MB · files 0/3"},
      {running, Lang::en, "12.3 MB / 20.9 MB · 5.2 MB/s · 2 s left · files 1/3"},
      {running, Lang::pt, "12,3 MB / 20,9 MB · 5,2 MB/s · faltam 2 s · arquivos 1/3"},
  };
  for (const auto& c : cases) EXPECT_EQ(progress_line_text(c.figures, c.lang), c.text);
}

// The progress object comes last because it refers to the screen and reads the clock above it. Its
// clock captures `this`, so a Terminal must stay where it was built.
struct Terminal {
  std::ostringstream screen;
  std::chrono::steady_clock::time_point now{};
  TerminalProgress progress{screen, Lang::en, [this] { return now; }};
};

TEST(TerminalProgress, RedrawsAtMostTenTimesASecondWithTheRecentRate) {
  Terminal t;
  t.progress.take(BytesDone{0, 10000000});  // the file count is not known yet: not drawn
  t.progress.take(FilesDone{0, 1});
  t.now += 50ms;
  t.progress.take(BytesDone{100000, 10000000});  // too soon: not drawn
  t.now += 950ms;
  // One second after the first drawing: 2 MB in 1 s is 2.0 MB/s, and the remaining 8 MB take 4 s.
  t.progress.take(BytesDone{2000000, 10000000});
  EXPECT_EQ(t.screen.str(),
            "\r0 B / 10.0 MB · files 0/1"
            "\r2.0 MB / 10.0 MB · 2.0 MB/s · 4 s left · files 0/1");
}

// Columns on a terminal: "·" is two bytes but one column.
std::size_t columns(const std::string& text) {
  // UTF-8 continuation bytes have the top bits 10, so skipping them counts each character once.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

TEST(TerminalProgress, AShorterLineCoversTheLongerOneAndClearingBlanksItOnce) {
  Terminal t;
  t.progress.take(FilesDone{0, 2});
  t.progress.take(BytesDone{0, 10000000});
  t.now += 1s;
  t.progress.take(BytesDone{5000000, 10000000});
  const std::string longer = "5.0 MB / 10.0 MB · 5.0 MB/s · 1 s left · files 0/2";
  t.now += 1s;
  // Drops what was drawn so far, so that the next comparison sees one redraw alone.
  t.screen.str("");
  t.progress.take(BytesDone{1000000, 10000000});  // a piece started over: no rate for now
  const std::string shorter = "1.0 MB / 10.0 MB · files 0/2";
  // The lines take 50 and 28 columns, so 22 spaces cover the rest. Counted in bytes, 53 and 29, it
  // would be 24 and run too far.
  EXPECT_EQ(t.screen.str(), "\r" + shorter + std::string(columns(longer) - columns(shorter), ' '));
  t.screen.str("");
  t.progress.clear();
  t.progress.clear();
  // Blanks the full 50 columns, padding included, and the second clear adds nothing.
  EXPECT_EQ(t.screen.str(), "\r" + std::string(columns(longer), ' ') + "\r");
}

TEST(TerminalProgress, ARunWithNothingToDownloadShowsNothing) {
  Terminal t;
  t.progress.take(BytesDone{0, 0});
  // Both counts are known now, but totals of zero still draw no line.
  t.progress.take(FilesDone{0, 0});
  t.progress.clear();
  EXPECT_EQ(t.screen.str(), "");
}

}  // namespace
}  // namespace quarnel

#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "common/kinds.h"
#include "common/update_progress.h"

namespace quarnel {

// The figures of one progress line.
struct ProgressFigures {
  std::uint64_t bytes_done = 0;
  std::uint64_t bytes_total = 0;
  std::optional<double> bytes_per_second;     // once there is a rate to tell
  std::optional<std::uint64_t> seconds_left;  // once there is a rate to tell
  std::uint64_t files_done = 0;
  std::uint64_t files_total = 0;
};

// "12.3 MB / 20.9 MB · 5.2 MB/s · 2 s left · files 1/3" in the run's language.
std::string progress_line_text(const ProgressFigures& figures, Lang lang);

// A live progress line on a terminal (the command-line mode's standard error): redrawn in place
// at most ten times a second, and erased before anything else is written, so the other lines
// stay exactly as they would be without it.
class TerminalProgress {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  TerminalProgress(std::ostream& terminal, Lang lang, Clock clock);

  // Takes a byte or file count and redraws when the last drawing is old enough.
  void take(const UpdateProgress& message);
  // Erases the line, if one is shown.
  void clear();

 private:
  struct Sample {
    std::chrono::steady_clock::time_point at;
    std::uint64_t bytes;
  };

  void sample_bytes(std::uint64_t done, std::chrono::steady_clock::time_point now);
  ProgressFigures figures() const;
  void draw(std::chrono::steady_clock::time_point now);

  std::ostream& terminal_;
  Lang lang_;
  Clock clock_;
  ProgressFigures counts_;
  std::deque<Sample> samples_;  // the last few seconds of byte counts, for the rate
  std::optional<std::chrono::steady_clock::time_point> drawn_at_;
  std::size_t shown_width_ = 0;  // columns of the line now on screen
};

}  // namespace quarnel

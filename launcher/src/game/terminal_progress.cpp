#include "game/terminal_progress.h"

#include "common/utf8.h"
#include "text/formatters.h"

namespace quarnel {
namespace {

constexpr std::chrono::milliseconds kRedrawInterval(100);
// The rate is taken over this much recent time, so it follows the line's current speed.
constexpr std::chrono::seconds kRateWindow(5);
constexpr std::string_view kSeparator = " · ";

std::size_t columns(std::string_view text) { return decode_utf8_lossy(text).size(); }

}  // namespace

std::string progress_line_text(const ProgressFigures& figures, Lang lang) {
  std::string text =
      size_text(figures.bytes_done, lang) + " / " + size_text(figures.bytes_total, lang);
  if (figures.bytes_per_second) {
    text += kSeparator;
    text += speed_text(*figures.bytes_per_second, lang);
  }
  if (figures.seconds_left) {
    text += kSeparator;
    text += remaining_text(*figures.seconds_left, lang);
  }
  text += kSeparator;
  text += lang == Lang::en ? "files " : "arquivos ";
  text += std::to_string(figures.files_done) + "/" + std::to_string(figures.files_total);
  return text;
}

TerminalProgress::TerminalProgress(std::ostream& terminal, Lang lang, Clock clock)
    : terminal_(terminal), lang_(lang), clock_(std::move(clock)) {}

void TerminalProgress::take(const UpdateProgress& message) {
  const auto now = clock_();
  if (const auto* bytes = std::get_if<progress::BytesDone>(&message)) {
    counts_.bytes_done = bytes->done;
    counts_.bytes_total = bytes->total;
    sample_bytes(bytes->done, now);
  } else if (const auto* files = std::get_if<progress::FilesDone>(&message)) {
    counts_.files_done = files->done;
    counts_.files_total = files->total;
  } else {
    return;
  }
  // Nothing is drawn before the run has said how many files it downloads, and nothing at all
  // when that is none.
  if (counts_.files_total == 0) return;
  if (!drawn_at_ || now - *drawn_at_ >= kRedrawInterval) draw(now);
}

void TerminalProgress::clear() {
  if (shown_width_ == 0) return;
  terminal_ << '\r' << std::string(shown_width_, ' ') << '\r' << std::flush;
  shown_width_ = 0;
}

void TerminalProgress::sample_bytes(std::uint64_t done, std::chrono::steady_clock::time_point now) {
  // A count going back (a piece started over) makes the old samples meaningless.
  if (!samples_.empty() && done < samples_.back().bytes) samples_.clear();
  samples_.push_back({now, done});
  while (samples_.size() > 2 && now - samples_.front().at > kRateWindow) samples_.pop_front();
}

ProgressFigures TerminalProgress::figures() const {
  ProgressFigures figures = counts_;
  if (samples_.size() < 2) return figures;
  const double seconds =
      std::chrono::duration<double>(samples_.back().at - samples_.front().at).count();
  if (seconds <= 0) return figures;
  const double rate = static_cast<double>(samples_.back().bytes - samples_.front().bytes) / seconds;
  figures.bytes_per_second = rate;
  if (rate >= 1 && figures.bytes_total >= figures.bytes_done) {
    figures.seconds_left = static_cast<std::uint64_t>(
        static_cast<double>(figures.bytes_total - figures.bytes_done) / rate + 0.999);
  }
  return figures;
}

void TerminalProgress::draw(std::chrono::steady_clock::time_point now) {
  const std::string text = progress_line_text(figures(), lang_);
  const std::size_t width = columns(text);
  terminal_ << '\r' << text;
  // Blanks over what is left of a longer earlier line.
  if (width < shown_width_) terminal_ << std::string(shown_width_ - width, ' ');
  terminal_ << std::flush;
  shown_width_ = std::max(width, shown_width_);
  drawn_at_ = now;
}

}  // namespace quarnel

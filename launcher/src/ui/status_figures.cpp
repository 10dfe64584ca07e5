/*
 * Turns the state of an update into the short texts of the status panel. `status_figures` picks
 * the pair for the current state; while a download runs, the right one comes from `speed_figure`,
 * which gets its rate from `sample_rate` and derives the time left from it. Nothing is stored
 * between calls, so the same view gives the same texts.
 */
#include "ui/status_figures.h"

#include <cmath>
#include <limits>

#include "text/formatters.h"
#include "text/interface_texts.h"
#include "text/window_patterns.h"

namespace quarnel {
namespace {

constexpr double kShortestSpan = 0.5;

// The rate must be above zero, which `speed_figure` ensures by calling this only above 1 byte per
// second. Part seconds round up: 10 bytes left at 4 bytes per second give 3.
std::uint64_t seconds_left(std::uint64_t bytes_done, std::uint64_t bytes_total, double rate) {
  // More bytes done than the total counts as nothing left; the unsigned subtraction would wrap
  // round to a huge number.
  const std::uint64_t left = bytes_total > bytes_done ? bytes_total - bytes_done : 0;
  const double seconds = std::ceil(static_cast<double>(left) / rate);
  // 2^64 as a double: anything at or above it does not fit.
  constexpr double kBeyond = 18446744073709551616.0;
  if (seconds >= kBeyond) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(seconds);
}

}  // namespace

std::optional<double> sample_rate(std::span<const SpeedSample> samples) {
  if (samples.empty()) return std::nullopt;
  const SpeedSample& oldest = samples.front();
  const SpeedSample& newest = samples.back();
  const double span = newest.seconds - oldest.seconds;
  if (span < kShortestSpan) return std::nullopt;
  // Only the two ends count: 1,000,000 bytes at 2 s and 3,000,000 at 6 s give 500,000 per second.
  // Converting before subtracting lets a falling count give a negative rate, which is then shown
  // as waiting.
  return (static_cast<double>(newest.bytes) - static_cast<double>(oldest.bytes)) / span;
}

std::optional<std::string> speed_figure(std::span<const SpeedSample> samples,
                                        std::uint64_t bytes_done, std::uint64_t bytes_total,
                                        Lang lang) {
  const std::optional<double> rate = sample_rate(samples);
  if (!rate) return std::nullopt;
  // A stalled transfer has no speed worth a figure: "0 B/s" reads as broken.
  if (*rate < 1) return std::string(fixed_text(FixedText::WaitingForServer, lang));
  if (*rate <= 1) return speed_text(*rate, lang);
  return remaining_and_speed(remaining_text(seconds_left(bytes_done, bytes_total, *rate), lang),
                             speed_text(*rate, lang));
}

StatusFigures status_figures(const AppView& view) {
  StatusFigures figures;
  switch (view.update_state) {
    case UpdateStateKind::ready:
      if (view.outcome != nullptr && view.outcome->package) {
        figures.left = build_label(*view.outcome->package);
      }
      figures.right = text(TextKey::AllUpToDate, view.lang);
      break;
    case UpdateStateKind::busy:
      // Until the total is known both figures stay empty.
      if (view.bytes_total == 0) break;
      figures.left = progress_text(view.bytes_done, view.bytes_total, view.files_done,
                                   view.files_total, view.lang);
      figures.right = speed_figure(view.speed_samples, view.bytes_done, view.bytes_total, view.lang)
                          .value_or("");
      break;
    case UpdateStateKind::failed:
      break;
  }
  return figures;
}

std::string_view client_display_name(ClientKind client, Lang lang) {
  return fixed_text(
      client == ClientKind::unity ? FixedText::UnityClientName : FixedText::MainClientName, lang);
}

// The build is added only when the update is ready and its outcome carries a package; otherwise
// the plain name is returned.
std::string client_label(const AppView& view) {
  const std::string_view name = client_display_name(view.client, view.lang);
  if (view.update_state == UpdateStateKind::ready && view.outcome != nullptr &&
      view.outcome->package) {
    return client_with_build(name, *view.outcome->package);
  }
  return std::string(name);
}

}  // namespace quarnel

/*
 * Joins values and already translated words into the short lines of the main window. Most
 * functions only concatenate what they are given, so the caller supplies text in the right
 * language; progress_text alone takes a language and fetches its own words and sizes. The day
 * number computed at the end is the form of today that relative_date expects.
 */
#include "text/window_patterns.h"

#include "text/formatters.h"
#include "text/interface_texts.h"

namespace quarnel {
namespace {

// The two escaped bytes are the UTF-8 encoding of the middle dot. A space must follow the second
// escape, because a hexadecimal escape would swallow any hex digit placed right after it.
constexpr std::string_view kDot = " \xC2\xB7 ";
constexpr std::string_view kWideDot = "  \xC2\xB7  ";

}  // namespace

std::string version_label(std::string_view version) { return "v" + std::string(version); }

std::string card_date_line(std::string_view build, std::string_view relative_date) {
  if (build.empty()) return std::string(relative_date);
  return "Build " + std::string(build) + std::string(kDot) + std::string(relative_date);
}

std::string build_label(std::uint64_t package) { return "Build " + std::to_string(package); }

std::string client_with_build(std::string_view client_name, std::uint64_t package) {
  return std::string(client_name) + std::string(kDot) + std::to_string(package);
}

std::string progress_text(std::uint64_t bytes_done, std::uint64_t bytes_total,
                          std::uint64_t files_done, std::uint64_t files_total, Lang lang) {
  return size_text(bytes_done, lang) + " " +
         std::string(fixed_text(FixedText::ProgressJoin, lang)) + " " +
         size_text(bytes_total, lang) + std::string(kWideDot) + std::to_string(files_done) + "/" +
         std::to_string(files_total) + " " + std::string(text(TextKey::Files, lang));
}

std::string remaining_and_speed(std::string_view remaining, std::string_view speed) {
  return std::string(remaining) + std::string(kWideDot) + std::string(speed);
}

std::string carousel_counter(std::size_t first_shown, std::size_t last_shown, std::size_t total) {
  return std::to_string(first_shown) + " - " + std::to_string(last_shown) + " / " +
         std::to_string(total);
}

std::string labelled_value(std::string_view label, std::string_view value) {
  return std::string(label) + ": " + std::string(value);
}

std::int64_t utc_day_number(std::chrono::system_clock::time_point now) {
  // Floor rounds towards the past, where a plain duration cast would round towards zero: one
  // second before 1970 gives day -1, which the next line then raises to 0.
  const auto days = std::chrono::floor<std::chrono::days>(now.time_since_epoch()).count();
  return days < 0 ? 0 : days;
}

}  // namespace quarnel

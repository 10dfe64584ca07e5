/*
 * Formats sizes, speeds, durations and dates as short texts for the player. Speeds go through the
 * size formatter, so both share its decimal units and its decimal mark. Dates become day numbers
 * counted from 1970-01-01 and are compared with the caller's `today`, which must use the same
 * count. A date that cannot be read, lies in the future or is too far back is shown as a plain
 * date.
 */
#include "text/formatters.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "common/clean_text.h"

namespace quarnel {
namespace {

std::string one_decimal(double value, std::string_view unit, Lang lang) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  std::string text = buffer;
  if (lang == Lang::pt) {
    for (char& c : text) {
      if (c == '.') c = ',';
    }
  }
  return text + " " + std::string(unit);
}

std::string two_digits(std::uint64_t value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

// Reads a whole field as an integer, with the optional sign the integer reader allows.
std::optional<std::int64_t> read_field(std::string_view field) {
  // from_chars accepts a minus but no plus, so one plus is removed first.
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The end must be reached, so "1x" is refused rather than read as 1.
  if (error != std::errc() || end != field.data() + field.size() || field.empty()) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::int64_t> parse_day_number(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  const auto year = read_field(date.substr(0, 4));
  const auto month = read_field(date.substr(5, 2));
  const auto day = read_field(date.substr(8, 2));
  // The ranges are checked before the casts to unsigned, so a negative month or day never reaches
  // them.
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31) {
    return std::nullopt;
  }
  return days_from_civil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
}

// Stricter than the day number reader, which allows signs: only plain digits may be rearranged
// into the Portuguese order.
bool is_digit_date(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (date[i] < '0' || date[i] > '9') return false;
  }
  return true;
}

std::string absolute_date(std::string_view date, Lang lang) {
  // "2024-03-05" becomes "05/03/2024".
  if (lang == Lang::pt && is_digit_date(date)) {
    return std::string(date.substr(8, 2)) + "/" + std::string(date.substr(5, 2)) + "/" +
           std::string(date.substr(0, 4));
  }
  return clean_text(date, 10);
}

}  // namespace

std::string size_text(std::uint64_t bytes, Lang lang) {
  const auto value = static_cast<double>(bytes);
  // Units step at powers of 1000, not 1024: 999 gives "999 B" and 1000 gives "1.0 KB".
  if (bytes < 1000) return std::to_string(bytes) + " B";
  if (bytes < 1000000) return one_decimal(value / 1e3, "KB", lang);
  if (bytes < 1000000000) return one_decimal(value / 1e6, "MB", lang);
  return one_decimal(value / 1e9, "GB", lang);
}

std::string speed_text(double bytes_per_second, Lang lang) {
  std::uint64_t rate = 0;
  // Converting a double beyond the integer's range is undefined, so large rates are capped first.
  // Negative rates and NaN fail both tests and stay 0.
  if (bytes_per_second >= 18446744073709551615.0) {
    rate = UINT64_MAX;
  } else if (bytes_per_second > 0) {
    rate = static_cast<std::uint64_t>(bytes_per_second);
  }
  return size_text(rate, lang) + "/s";
}

// Smaller units are cut off, not rounded: 125 gives "2 min 05 s" and 3725 gives "1 h 02 min".
std::string duration_text(std::uint64_t t) {
  if (t < 60) return std::to_string(t) + " s";
  if (t < 3600) return std::to_string(t / 60) + " min " + two_digits(t % 60) + " s";
  return std::to_string(t / 3600) + " h " + two_digits((t % 3600) / 60) + " min";
}

std::string remaining_text(std::uint64_t seconds, Lang lang) {
  return lang == Lang::pt ? "faltam " + duration_text(seconds) : duration_text(seconds) + " left";
}

std::string relative_date(std::string_view date, std::int64_t today, Lang lang) {
  const bool en = lang == Lang::en;
  const auto day = parse_day_number(date);
  if (!day || today - *day < 0) return absolute_date(date, lang);
  const std::int64_t d = today - *day;
  if (d == 0) return en ? "today" : "hoje";
  if (d == 1) return en ? "yesterday" : "ontem";
  if (d <= 6) return en ? std::to_string(d) + " days ago" : "há " + std::to_string(d) + " dias";
  if (d <= 13) return en ? "last week" : "semana passada";
  // From 14 to 34 days the division gives 2 to 4, so the plural always fits.
  if (d <= 34) {
    const std::string weeks = std::to_string(d / 7);
    return en ? weeks + " weeks ago" : "há " + weeks + " semanas";
  }
  return absolute_date(date, lang);
}

std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) {
  // Years are counted from March, which puts the leap day at the end; January and February belong
  // to the year before.
  year -= month <= 2 ? 1 : 0;
  // Division truncates toward zero, so negative years are shifted to round down: -1 falls in era
  // -1.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto year_of_era = static_cast<unsigned>(year - era * 400);
  const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // For 1970-01-01 the era is 4 and the day of the era 135080; 584388 + 135080 - 719468 gives 0.
  return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468;
}

}  // namespace quarnel

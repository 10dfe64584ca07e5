#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/kinds.h"

namespace quarnel {

// Decimal units with one decimal place: "999 B", "1.5 MB"; a decimal comma in Portuguese.
std::string size_text(std::uint64_t bytes, Lang lang);
// A rate: size_text of the bytes per second and "/s".
std::string speed_text(double bytes_per_second, Lang lang);
// "42 s", "3 min 05 s", "2 h 07 min".
std::string duration_text(std::uint64_t seconds);
// "faltam 2 min 05 s" / "2 min 05 s left".
std::string remaining_text(std::uint64_t seconds, Lang lang);
// "today", "3 days ago", "last week", ... or the date itself; `today` counts days since 1970.
std::string relative_date(std::string_view date, std::int64_t today, Lang lang);

// Whole days since 1 January 1970 in the proleptic Gregorian calendar.
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day);

}  // namespace quarnel

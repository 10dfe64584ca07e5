#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/kinds.h"

namespace quarnel {

// The language-independent texts of the main window. " · " is a space, a middle dot and a
// space; the progress and speed lines use two spaces on each side of the dot.

// "v0.1.0" beside the title.
std::string version_label(std::string_view version);
// "Build 57 · yesterday", or the relative date alone when there is no build.
std::string card_date_line(std::string_view build, std::string_view relative_date);
// "Build 57" under the progress bar.
std::string build_label(std::uint64_t package);
// "Main client · 57" in the client selector.
std::string client_with_build(std::string_view client_name, std::uint64_t package);
// "500.0 MB of 900.0 MB  ·  3/7 files".
std::string progress_text(std::uint64_t bytes_done, std::uint64_t bytes_total,
                          std::uint64_t files_done, std::uint64_t files_total, Lang lang);
// "2 min 05 s left  ·  1.5 MB/s".
std::string remaining_and_speed(std::string_view remaining, std::string_view speed);
// "3 - 6 / 6": first shown, last shown and total, counted from 1.
std::string carousel_counter(std::size_t first_shown, std::size_t last_shown, std::size_t total);
// "Launcher version: 0.1.0".
std::string labelled_value(std::string_view label, std::string_view value);

// Whole days since 1 January 1970 in UTC; 0 for an earlier time.
std::int64_t utc_day_number(std::chrono::system_clock::time_point now);

}  // namespace quarnel

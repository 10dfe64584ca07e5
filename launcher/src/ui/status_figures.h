#pragma once

#include <optional>
#include <span>
#include <string>

#include "app/app_view.h"

namespace quarnel {

// The download speed over the samples, in bytes per second; nothing while they span less than
// half a second.
std::optional<double> sample_rate(std::span<const SpeedSample> samples);

// The right figure while downloading: the time left and the speed, or the speed alone when the
// rate is 1 byte per second, a wait for the server while less than that arrives; nothing without
// a rate.
std::optional<std::string> speed_figure(std::span<const SpeedSample> samples,
                                        std::uint64_t bytes_done, std::uint64_t bytes_total,
                                        Lang lang);

// The figures under the progress bar: left and right, each empty when not shown.
struct StatusFigures {
  std::string left;
  std::string right;
};
StatusFigures status_figures(const AppView& view);

// "Main client" or "Unity client (beta)".
std::string_view client_display_name(ClientKind client, Lang lang);

// The client's name, with the installed build when Ready with one.
std::string client_label(const AppView& view);

}  // namespace quarnel

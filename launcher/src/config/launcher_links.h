#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel {

// The four link buttons of the main window; a missing one is hidden.
struct LauncherLinks {
  std::optional<std::string> discord;
  std::optional<std::string> site;
  std::optional<std::string> wiki;
  std::optional<std::string> signup;

  bool operator==(const LauncherLinks&) const = default;
};

// Reads the "links" object of launcher.json in the game folder; never fails.
LauncherLinks read_links(const std::filesystem::path& folder, std::string_view manifest);

// At most 300 ASCII bytes without blanks or control characters, https or local http.
bool passes_link_rule(std::string_view link);

}  // namespace quarnel

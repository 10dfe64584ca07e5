#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/kinds.h"
#include "common/result.h"
#include "common/update_error.h"

namespace quarnel {

// The validated launcher.json of a game folder.
struct LauncherConfig {
  std::string manifest;
  std::string game;
  std::vector<std::string> args;
  std::filesystem::path folder;
  std::string unity_game;
  std::optional<std::string> feed;
  std::optional<std::string> unity_manifest;
  std::array<std::uint8_t, 32> public_key{};
  std::uint64_t baseline = 0;

  bool operator==(const LauncherConfig&) const = default;
};

inline constexpr std::string_view kConfigFileName = "launcher.json";
// The programs each client starts when launcher.json names none.
inline constexpr std::string_view kDefaultGame = "Vormi.exe";
inline constexpr std::string_view kDefaultUnityGame = "VormiUnity.exe";
inline constexpr std::string_view kNoUnityAddress = "no Unity client address (unity_manifest)";

Result<LauncherConfig, UpdateError> parse_config(std::string_view text,
                                                 const std::filesystem::path& folder);

// The document the setup wizard writes: the studio's template when the build was given one
// (QUARNEL_SETUP_CONFIG, checked when the build was configured), else the four built-in keys made
// from the publisher settings.
std::string default_config_text();

// Manifest, feed and Unity addresses: https, or plain http to the local machine.
bool is_accepted_address(std::string_view address);
// 1 to 64 bytes of ASCII letters, digits, "-", "." and "_", starting with a letter or digit.
bool is_plain_file_name(std::string_view name);
bool is_plain_exe_name(std::string_view name);

std::optional<std::string> derived_feed_address(std::string_view manifest);
std::optional<std::string> derived_unity_manifest(std::string_view manifest);

}  // namespace quarnel

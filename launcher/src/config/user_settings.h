#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "common/environment.h"
#include "common/kinds.h"
#include "common/result.h"
#include "common/update_error.h"

namespace quarnel {

struct UserSettings {
  ClientKind client = ClientKind::main;
  std::optional<Lang> lang;
  bool close_on_play = true;

  bool operator==(const UserSettings&) const = default;
};

// Never fails: anything unreadable gives the defaults.
UserSettings load_settings(const std::filesystem::path& game_folder);
// Replaces settings.json in one rename; a failed save leaves the previous file as it was.
Result<void, UpdateError> save_settings(const UserSettings& settings,
                                        const std::filesystem::path& game_folder);
std::string settings_json(const UserSettings& settings);

// The package number in vormi_build.txt, when there is one.
std::optional<std::uint64_t> read_build_marker(const std::filesystem::path& game_folder);

// The folder the setup window offers first; empty when there is none to offer.
std::string suggested_install_folder(const Environment& environment);

}  // namespace quarnel

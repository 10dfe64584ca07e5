#pragma once

#include <filesystem>
#include <optional>

#include "common/environment.h"

namespace quarnel::platform {

// The current user's folder for what the launcher can always make again (such as its baked
// fonts), outside any game folder: LOCALAPPDATA\QuarnelOfVormiLauncher on Windows,
// $XDG_CACHE_HOME/quarnel-of-vormi (~/.cache when that is not set) elsewhere. Nothing when the
// environment names no such place.
std::optional<std::filesystem::path> user_cache_folder(const Environment& environment);

}  // namespace quarnel::platform

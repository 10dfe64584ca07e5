#pragma once

#include <string_view>

#include "config/launcher_config.h"

namespace quarnel {

// Whether a relative path read from a state file may be joined to this client's folder: the
// file-name rule for the main client's flat folder, the tree-path rule for the Unity client.
bool passes_layout_rule(const LauncherConfig& client, std::string_view path);

}  // namespace quarnel

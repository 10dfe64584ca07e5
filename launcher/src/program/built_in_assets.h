#pragma once

#include "window/look_assets.h"

namespace quarnel {

// The look's bytes as the program carries them: its faces (with the fallbacks for symbols, emoji
// and CJK), the window icon and the built-in pictures.
LookAssets built_in_assets();

}  // namespace quarnel

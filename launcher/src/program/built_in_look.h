#pragma once

#include "window/look.h"

namespace quarnel {

// The look's bytes as the program carries them: the two faces, the fallback face, the window
// icon and the built-in pictures.
LookResources built_in_look();

}  // namespace quarnel

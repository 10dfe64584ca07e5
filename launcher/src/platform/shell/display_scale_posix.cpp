#include "platform/shell/display_scale.h"

namespace quarnel::platform {

// X11 has no scale setting every desktop agrees on; the window keeps its design size.
float display_scale() { return 1.0f; }

}  // namespace quarnel::platform

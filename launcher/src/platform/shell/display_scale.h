#pragma once

namespace quarnel::platform {

// The scale the user chose for the main display: 1 at 96 DPI (100 %), 1.5 at 144 DPI (150 %).
// Systems without such a setting answer 1.
float display_scale();

}  // namespace quarnel::platform

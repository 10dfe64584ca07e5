#pragma once

#include "common/update_error.h"

namespace quarnel {

// The failure of a run ended by a stop request; what arrived stays in the stage for the next.
UpdateError stopped_update();

}  // namespace quarnel

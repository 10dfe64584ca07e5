#include "install/stopped_update.h"

namespace quarnel {

UpdateError stopped_update() { return UpdateError::network("the update was stopped"); }

bool is_stopped_update(const UpdateError& error) { return error == stopped_update(); }

}  // namespace quarnel

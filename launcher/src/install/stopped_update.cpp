/*
 * Builds a network error whose cause, stopped, marks the requested stop.
 */
#include "install/stopped_update.h"

namespace quarnel {

UpdateError stopped_update() {
  return UpdateError::network("the update was stopped").because(UpdateError::Cause::stopped);
}

}  // namespace quarnel

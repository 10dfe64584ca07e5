/*
 * Keeps the switches in one static object, created on first use.
 */
#include "common/switches.h"

namespace quarnel {

ProcessSwitches& process_switches() {
  static ProcessSwitches switches;
  return switches;
}

}  // namespace quarnel

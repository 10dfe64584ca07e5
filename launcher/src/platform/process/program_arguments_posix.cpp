/*
 * Copies the first `argc` entries of `argv` into owned strings, bytes unchanged.
 */
#include "platform/process/program_arguments.h"

namespace quarnel::platform {

std::vector<std::string> program_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

}  // namespace quarnel::platform

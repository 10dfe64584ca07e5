#include "platform/process/process.h"
#include "platform/process/program_path.h"
#include "platform/shell/delayed_removal.h"

namespace quarnel::platform {

bool start_delayed_removal(const std::filesystem::path& program,
                           const std::filesystem::path& folder) {
  // The paths are the script's positional parameters, so no byte of them is read as shell code.
  const std::vector<std::string> arguments = {"-c", "sleep 2; rm -f -- \"$1\"; rmdir -- \"$2\"",
                                              "sh", program.string(), folder.string()};
  return start_detached("/bin/sh", arguments, process_environment(), "/").has_value();
}

}  // namespace quarnel::platform

#include "platform/files/file_holders.h"

namespace quarnel::platform {

// Open files never keep a file from being moved here, so no holder is ever asked for.
std::vector<FileHolder> file_holders(const std::filesystem::path&) { return {}; }

}  // namespace quarnel::platform

#include "platform/files/file_mode.h"

namespace quarnel::platform {

// Windows starts any .exe; there is no mode to give.
std::error_code make_executable(const std::filesystem::path&) { return {}; }

}  // namespace quarnel::platform

/*
 * Empties the handle before closing its descriptor, so even a failed close leaves no number to
 * close again.
 */
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_handle.h"

namespace quarnel::platform {

std::error_code FileHandle::close() {
  if (!is_open()) return {};
  const int fd = static_cast<int>(std::exchange(value_, kNone));
  return ::close(fd) == 0 ? std::error_code() : std::error_code(errno, std::generic_category());
}

}  // namespace quarnel::platform

/*
 * Fills the buffer through getrandom, trying again when a signal interrupts the call and moving
 * past the bytes received when it returns fewer than asked.
 */
#include <sys/random.h>

#include <cerrno>

#include "platform/process/random_bytes.h"

namespace quarnel::platform {

bool fill_random_bytes(std::span<std::uint8_t> buffer) {
  while (!buffer.empty()) {
    const ssize_t got = getrandom(buffer.data(), buffer.size(), 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    buffer = buffer.subspan(static_cast<std::size_t>(got));
  }
  return true;
}

}  // namespace quarnel::platform

/*
 * Fills the buffer from OpenSSL's RAND_bytes in pieces of at most INT_MAX bytes, because its
 * length parameter is an int; one failed piece fails the whole call.
 */
#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "platform/random_bytes.h"

namespace quarnel::platform {

bool fill_random_bytes(std::span<std::uint8_t> buffer) {
  while (!buffer.empty()) {
    const std::size_t chunk = std::min<std::size_t>(buffer.size(), INT_MAX);
    if (RAND_bytes(buffer.data(), static_cast<int>(chunk)) != 1) return false;
    buffer = buffer.subspan(chunk);
  }
  return true;
}

}  // namespace quarnel::platform

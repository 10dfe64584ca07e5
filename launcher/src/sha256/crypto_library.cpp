#include "sha256/crypto_library.h"

#include <gcrypt.h>

namespace quarnel {
namespace {

bool initialise() {
  // The launcher keeps no long-lived secrets in the library's memory, so its locked
  // "secure memory" pool (and the warning about it when it cannot be locked) is not wanted.
  gcry_check_version(nullptr);
  gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
  gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
  return true;
}

}  // namespace

void ensure_crypto_library() { [[maybe_unused]] static const bool ready = initialise(); }

void wipe_secret(std::span<std::uint8_t> bytes) {
  volatile std::uint8_t* out = bytes.data();
  for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = 0;
}

bool equal_in_constant_time(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  if (a.size() != b.size()) return false;
  std::uint8_t difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<std::uint8_t>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace quarnel

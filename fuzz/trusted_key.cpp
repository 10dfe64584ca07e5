// trusted_key.json as a hostile file: reading it never fails, and the key it yields, written
// back for the same configured key, reads back as that key.
#include "install/trusted_key.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  quarnel::Ed25519PublicKey configured{};
  configured.fill(0x5a);
  const quarnel::Ed25519PublicKey read = quarnel::parse_trusted_key(text, configured);
  if (quarnel::parse_trusted_key(quarnel::trusted_key_json(configured, read), configured) != read) {
    std::abort();
  }
  return 0;
}

// A key handover statement as a hostile document: checking it never fails, and nothing without
// two valid signatures hands a key over, least of all to itself.
#include "manifest/key_handover.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quarnel::Ed25519PublicKey from{};
  const std::size_t key_bytes = std::min(size, from.size());
  std::copy(data, data + key_bytes, from.begin());
  const std::string_view text(reinterpret_cast<const char*>(data + key_bytes), size - key_bytes);
  const auto to = quarnel::check_handover(text, from);
  if (to && to.value() == from) std::abort();
  return 0;
}

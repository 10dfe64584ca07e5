// hashcache.txt as a hostile file: parsing never fails, and what it keeps is written back as a
// text that parses to the same cache.
#include "install/hash_cache.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const quarnel::HashCache cache = quarnel::parse_hash_cache(text);
  if (quarnel::parse_hash_cache(quarnel::hash_cache_text(cache)) != cache) std::abort();
  return 0;
}

// journal.json as a hostile file: parsing never fails, and the entries it yields are written
// back as a journal that reads the same.
#include "install/journal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto entries = quarnel::parse_journal(text);
  if (quarnel::parse_journal(quarnel::journal_json(entries)) != entries) std::abort();
  return 0;
}

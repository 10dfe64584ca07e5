// state.json and owned.json as hostile files: parsing never fails, and what is read is written
// back as a text that reads the same.
#include "install/install_state.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "install/owned_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const quarnel::InstallState state = quarnel::parse_install_state(text);
  if (state.version) {
    const auto again =
        quarnel::parse_install_state(quarnel::install_state_json(*state.version, state.package));
    if (again != state) std::abort();
  }
  const auto owned = quarnel::parse_owned(text);
  if (quarnel::parse_owned(quarnel::owned_json(owned)) != owned) std::abort();
  return 0;
}

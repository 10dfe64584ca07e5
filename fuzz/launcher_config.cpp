// Feeds arbitrary bytes to the launcher.json reader and checks what an accepted document
// promises: a plain program name, accepted addresses, and a Config error otherwise.
#include "config/launcher_config.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/client_target.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto config = quarnel::parse_config(text, "/game");
  if (!config) {
    require(config.error().kind == quarnel::UpdateError::Kind::Config);
    return 0;
  }
  require(quarnel::is_accepted_address(config->manifest));
  require(quarnel::is_plain_file_name(config->game));
  require(quarnel::is_plain_exe_name(config->unity_game));
  require(!config->feed || quarnel::is_accepted_address(*config->feed));
  require(!config->unity_manifest || quarnel::is_accepted_address(*config->unity_manifest));
  const auto unity = quarnel::for_client(*config, quarnel::ClientKind::unity);
  require(unity.has_value() == config->unity_manifest.has_value());
  return 0;
}

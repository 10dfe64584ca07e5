#include "common/path_text.h"
#include "platform/files/cache_folder.h"

namespace quarnel::platform {

// Beside the suggested game folder LOCALAPPDATA\QuarnelOfVormi, never inside it: the setup
// window's folder checks must find that folder as the user left it.
std::optional<std::filesystem::path> user_cache_folder(const Environment& environment) {
  if (const auto local = environment.usable_text("LOCALAPPDATA")) {
    return path_from_text(*local) / "QuarnelOfVormiLauncher";
  }
  return std::nullopt;
}

}  // namespace quarnel::platform

// Feeds arbitrary bytes to the settings reader through a real settings.json and checks that
// whatever it reads is written back as a document that reads the same.
#include "config/user_settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "config/data_folder.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

const std::filesystem::path& folder() {
  static const std::filesystem::path path = [] {
    auto made = std::filesystem::temp_directory_path() / "quarnel-fuzz-settings";
    std::filesystem::create_directories(quarnel::DataFolder(made).path());
    return made;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = quarnel::DataFolder(folder()).settings();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const quarnel::UserSettings settings = quarnel::load_settings(folder());
  require(quarnel::save_settings(settings, folder()).has_value());
  require(quarnel::load_settings(folder()) == settings);
  return 0;
}

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/environment.h"
#include "common/result.h"
#include "platform/shell/registry.h"

namespace quarnel {

inline constexpr std::string_view kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QuarnelOfVormi";
inline constexpr std::string_view kProductKey = "Software\\QuarnelOfVormi";
// The launcher's own file name in a game folder.
inline constexpr std::string_view kInstalledProgramName = "QuarnelLauncher.exe";

// What the system's list of installed programs shows for the game.
struct UninstallEntry {
  std::string display_name;
  std::string display_version;
  std::string publisher;
  std::filesystem::path install_location;
  std::filesystem::path program;     // the installed launcher
  std::uint32_t estimated_size = 0;  // KiB
};

// One registry value to write: REG_SZ text or a REG_DWORD number.
struct RegistryValue {
  std::string name;
  std::variant<std::string, std::uint32_t> data;

  bool operator==(const RegistryValue&) const = default;
};

// The values of the uninstall key, in the order they are written.
std::vector<RegistryValue> uninstall_key_values(const UninstallEntry& entry);

// Writes the uninstall key, then InstallDir under the product key; stops at the first failure,
// leaving the values before it written.
Result<void, platform::RegistryError> register_uninstall(const Environment& environment,
                                                         const UninstallEntry& entry);

// Deletes both keys with everything under them, the uninstall key first, the second even when the
// first fails; the error is the first failure.
Result<void, platform::RegistryError> unregister_uninstall(const Environment& environment);

}  // namespace quarnel

/*
 * Writes and deletes the registry entries that list the game among the installed programs and
 * record its install folder. Registering builds the list of values first, then writes it through
 * one helper that also serves the product key. Nothing is rolled back after a failure, so a failed
 * registration can leave a partly filled key.
 */
#include "windows_integration/uninstall_entry.h"

#include "common/path_text.h"

namespace quarnel {
namespace {

Result<void, platform::RegistryError> write_values(const Environment& environment,
                                                   std::string_view key_path,
                                                   const std::vector<RegistryValue>& values) {
  auto key = platform::UserRegistryKey::create(environment, key_path);
  if (!key) return fail(key.error());
  for (const RegistryValue& value : values) {
    // The variant holds text or a number, so a null pointer here means std::get below finds the
    // number and cannot throw.
    const auto* text = std::get_if<std::string>(&value.data);
    auto written = text != nullptr
                       ? key->set_text(value.name, *text)
                       : key->set_number(value.name, std::get<std::uint32_t>(value.data));
    if (!written) return written;
  }
  return {};
}

}  // namespace

std::vector<RegistryValue> uninstall_key_values(const UninstallEntry& entry) {
  // The uninstall command puts this path in quotes so that one with spaces stays a single
  // argument, as in "C:\My Games\QuarnelLauncher.exe" --uninstall.
  const std::string program = display_path(entry.program);
  return {
      {"DisplayName", entry.display_name},
      {"DisplayVersion", entry.display_version},
      {"Publisher", entry.publisher},
      {"InstallLocation", display_path(entry.install_location)},
      {"DisplayIcon", program},
      {"UninstallString", "\"" + program + "\" --uninstall"},
      {"NoModify", std::uint32_t{1}},
      {"NoRepair", std::uint32_t{1}},
      {"EstimatedSize", entry.estimated_size},
  };
}

Result<void, platform::RegistryError> register_uninstall(const Environment& environment,
                                                         const UninstallEntry& entry) {
  if (auto written = write_values(environment, kUninstallKey, uninstall_key_values(entry));
      !written) {
    return written;
  }
  return write_values(environment, kProductKey,
                      {{"InstallDir", display_path(entry.install_location)}});
}

Result<void, platform::RegistryError> unregister_uninstall(const Environment& environment) {
  auto uninstall_key = platform::delete_user_tree(environment, kUninstallKey);
  auto product_key = platform::delete_user_tree(environment, kProductKey);
  // Both deletions have already run; this only picks which result to report.
  return uninstall_key ? product_key : uninstall_key;
}

}  // namespace quarnel

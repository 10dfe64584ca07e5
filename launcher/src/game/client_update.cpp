#include "game/client_update.h"

#include "install/install_state.h"

namespace quarnel {

Result<UpdateOutcome, UpdateError> update_for_client(
    const LauncherConfig& config, ClientKind client, const std::filesystem::path& launcher_program,
    const UpdateOptions& options, Transport& transport, const ProgressReceiver& progress) {
  const auto client_config = for_client(config, client);
  if (!client_config) return fail(UpdateError::config(std::string(kNoUnityAddress)));
  auto outcome = run_update(*client_config, launcher_program, options, transport, progress);
  if (outcome && client == ClientKind::unity) {
    UpdateOptions launcher_only = options;
    launcher_only.launcher_only = true;
    // The launcher rides along with the Unity client's run; its failure is not the client's.
    ignore_error(run_update(main_client(config), launcher_program, launcher_only, transport, {}));
  }
  return outcome;
}

bool unity_client_installed(const LauncherConfig& config) {
  std::error_code error;
  return std::filesystem::is_regular_file(config.folder / kUnityFolderName / config.unity_game,
                                          error);
}

std::optional<std::uint64_t> installed_package(const std::filesystem::path& client_folder) {
  return read_install_state(DataFolder(client_folder)).package;
}

}  // namespace quarnel

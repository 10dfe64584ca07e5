/*
 * Runs the update of the chosen client and, for a successful Unity run, a second one on the main
 * client for the launcher's sake. It also reads back the package number that a client folder has
 * on record.
 */
#include "game/client_update.h"

#include "install/install_state.h"

namespace quarnel {

Result<UpdateOutcome, UpdateError> update_for_client(const ClientTargets& targets,
                                                     const std::filesystem::path& launcher_program,
                                                     const UpdateOptions& options,
                                                     Transport& transport,
                                                     const ProgressReceiver& progress) {
  if (!targets.chosen) return fail(UpdateError::config(std::string(kNoUnityAddress)));
  auto outcome = run_update(*targets.chosen, launcher_program, options, transport, progress);
  // A failed Unity run returns its error without trying the second run.
  if (outcome && targets.kind == ClientKind::unity) {
    UpdateOptions launcher_only = options;
    // Set on a copy, so the caller's other options carry over to the second run unchanged.
    launcher_only.launcher_only = true;
    // The launcher rides along with the Unity client's run; its failure is not the client's.
    ignore_error(run_update(targets.main, launcher_program, launcher_only, transport, {}));
  }
  return outcome;
}

std::optional<std::uint64_t> installed_package(const std::filesystem::path& client_folder) {
  return read_install_state(DataFolder(client_folder)).package;
}

}  // namespace quarnel

/*
 * Derives from one configuration where a client lives, what it downloads and what it starts.
 * client_targets combines the chosen client's target, which can be missing, with the main
 * client's.
 */
#include "config/client_target.h"

namespace quarnel {

std::filesystem::path installation_folder(const ClientTarget& client) {
  // Undoes the join with kUnityFolderName in for_client.
  return client.client == ClientKind::unity ? client.folder.parent_path() : client.folder;
}

ClientTarget main_client(const LauncherConfig& config) {
  return {ClientKind::main, config.folder,     config.manifest, config.game,
          config.args,      config.public_key, config.baseline, FileLayout::flat};
}

std::optional<ClientTarget> for_client(const LauncherConfig& config, ClientKind client) {
  if (client == ClientKind::main) return main_client(config);
  // Must come before unity_manifest is dereferenced below.
  if (!config.unity_manifest) return std::nullopt;
  return ClientTarget{ClientKind::unity,
                      config.folder / kUnityFolderName,
                      *config.unity_manifest,
                      config.unity_game,
                      {},
                      config.public_key,
                      0,
                      FileLayout::tree};
}

ClientTargets client_targets(const LauncherConfig& config, ClientKind client) {
  // The program path is filled in even when the Unity client has no target.
  return {client, for_client(config, client), main_client(config),
          config.folder / kUnityFolderName / config.unity_game};
}

}  // namespace quarnel

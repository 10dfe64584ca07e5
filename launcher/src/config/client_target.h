#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/kinds.h"
#include "config/launcher_config.h"

namespace quarnel {

// The Unity client's folder inside the game folder.
inline constexpr std::string_view kUnityFolderName = "unity";

// What one game client installs and starts: its folder, where its release is published, its
// program and arguments, the key its releases are signed with, and how its files are laid out.
struct ClientTarget {
  ClientKind client = ClientKind::main;
  std::filesystem::path folder;
  std::string manifest;
  std::string game;
  std::vector<std::string> args;
  std::array<std::uint8_t, 32> public_key{};
  std::uint64_t baseline = 0;  // the version the folder holds without any install state
  FileLayout layout = FileLayout::flat;

  bool operator==(const ClientTarget&) const = default;
};

// The game folder a client belongs to: its own folder for the main client, the folder that
// holds "unity" for the Unity client. Its data folder keeps what both clients share.
std::filesystem::path installation_folder(const ClientTarget& client);

// The main client: the game folder itself, flat, with the configured program and arguments.
ClientTarget main_client(const LauncherConfig& config);

// The target of one client; nothing when the Unity client has no manifest address. The Unity
// client lives in the folder "unity" as a tree, with no arguments and no baseline.
std::optional<ClientTarget> for_client(const LauncherConfig& config, ClientKind client);

// The targets of the chosen client, worked out once from the configuration where the
// command-line mode or the window starts (again when the window changes clients), and handed to
// the update run, the game start and the warm step.
struct ClientTargets {
  ClientKind kind = ClientKind::main;
  // The chosen client's own target; none for the Unity client without a manifest address.
  std::optional<ClientTarget> chosen;
  // The main client: the launcher rides along on its configuration, and its game starts when the
  // chosen client has no target.
  ClientTarget main;
  // Where the Unity client's program is installed.
  std::filesystem::path unity_program;

  // The client whose game is started, warmed and looked for: the chosen one, or the main one when
  // the configuration has no such client (Unity without an address).
  const ClientTarget& to_start() const { return chosen ? *chosen : main; }

  bool operator==(const ClientTargets&) const = default;
};

ClientTargets client_targets(const LauncherConfig& config, ClientKind client);

}  // namespace quarnel

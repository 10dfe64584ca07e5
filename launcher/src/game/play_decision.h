#pragma once

#include <optional>
#include <string>

#include "common/kinds.h"
#include "common/update_error.h"
#include "config/client_target.h"
#include "config/launcher_config.h"
#include "install/update_transaction.h"

namespace quarnel {

// Whether the game may still be started after its update run failed with `error`. Never after a
// failed rollback (the folder's files are in an unknown state) or a configuration error; after an
// unpublished Unity client only when that client is already installed; after anything else when
// the chosen client's game program is there to start.
// The command-line mode and the window's "Play anyway" ask the same question.
bool starts_after_failed_update(const UpdateError& error, const LauncherConfig& config,
                                ClientKind client);

// The client a game start, the warm step and the check for the game program use: the chosen one,
// or the main one when the configuration has no such client (Unity without an address).
ClientTarget client_to_start(const LauncherConfig& config, ClientKind client);

// Whether the game program of the chosen client (the main one's when the configuration has no
// such client) is in its folder.
bool game_program_present(const LauncherConfig& config, ClientKind client);

// The program that Play, "Play anyway" and the command-line mode start for the chosen client:
// the one the update run brought (`outcome`, when the caller holds a finished run), otherwise the
// client's own from the configuration, or the main client's when the configuration has no Unity
// client.
std::string program_to_start(const LauncherConfig& config, ClientKind client,
                             const UpdateOutcome* outcome);

// Everything one game start needs.
struct GameStart {
  ClientTarget client;  // its folder and arguments are used
  std::string program;
  std::optional<std::string> ticket;

  bool operator==(const GameStart&) const = default;
};

// The start of `program` for the chosen client, from its own configuration or, when it has none
// (Unity without an address), from the main one. Only the main client gets a ticket: it carries
// the package of `outcome` (the update run the caller holds, if any) when that has one, else the
// package installed in the client's folder; with neither there is no ticket.
GameStart plan_game_start(const LauncherConfig& config, ClientKind client, std::string program,
                          const UpdateOutcome* outcome);

}  // namespace quarnel

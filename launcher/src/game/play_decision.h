#pragma once

#include <optional>
#include <string>

#include "common/kinds.h"
#include "common/update_error.h"
#include "config/client_target.h"
#include "install/update_transaction.h"

namespace quarnel {

// Whether the game may still be started after its update run failed with `error`. Never after a
// failed rollback (the folder's files are in an unknown state) or a configuration error; after an
// unpublished Unity client only when that client is already installed; after anything else when
// the chosen client's game program is there to start.
// The command-line mode and the window's "Play anyway" ask the same question.
bool starts_after_failed_update(const UpdateError& error, const ClientTargets& targets);

// Whether the game program of the client to start (ClientTargets::to_start) is in its folder.
bool game_program_present(const ClientTargets& targets);

// The program that Play, "Play anyway" and the command-line mode start for the chosen client:
// the one the update run brought (`outcome`, when the caller holds a finished run), otherwise the
// program of the client to start.
std::string program_to_start(const ClientTargets& targets, const UpdateOutcome* outcome);

// Everything one game start needs.
struct GameStart {
  ClientTarget client;  // its folder and arguments are used
  std::string program;
  std::optional<std::string> ticket;

  bool operator==(const GameStart&) const = default;
};

// The start of `program` for the client to start (the main one when the chosen client has no
// configuration). Only the main client gets a ticket: it carries the package of `outcome` (the
// update run the caller holds, if any) when that has one, else the package installed in the
// client's folder; with neither there is no ticket.
GameStart plan_game_start(const ClientTargets& targets, std::string program,
                          const UpdateOutcome* outcome);

}  // namespace quarnel

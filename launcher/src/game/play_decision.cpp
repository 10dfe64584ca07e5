/*
 * Decides whether a game may start and gathers what the start needs. These functions launch
 * nothing: they look at the targets, the files on disk and the update's outcome, and the caller
 * hands the resulting GameStart on to start_game.
 */
#include "game/play_decision.h"

#include "game/client_update.h"
#include "game/ticket.h"
#include "install/run_lock.h"

namespace quarnel {
namespace {

std::optional<std::string> ticket_for(ClientKind client, const ClientTarget& client_config,
                                      const UpdateOutcome* outcome) {
  if (client == ClientKind::unity) return std::nullopt;
  // The finished run outranks the record on disk: an outcome with package 41 gives a ticket for 41
  // even if the folder's record says 40.
  std::optional<std::uint64_t> package = outcome ? outcome->package : std::nullopt;
  if (!package) package = installed_package(client_config.folder);
  return package ? make_ticket(*package) : std::nullopt;
}

bool is_program_file(const std::filesystem::path& program) {
  // The overload taking an error code does not throw for a file system error, so a path that
  // cannot be examined counts as no program.
  std::error_code error;
  return std::filesystem::is_regular_file(program, error);
}

}  // namespace

bool game_program_present(const ClientTargets& targets) {
  const ClientTarget& target = targets.to_start();
  return is_program_file(target.folder / target.game);
}

bool starts_after_failed_update(const UpdateError& error, const ClientTargets& targets) {
  // Another launcher is moving the game's files: nothing may start from them now.
  if (is_folder_busy(error)) return false;
  // The default case covers every kind not named above it, so a new error kind allows a start
  // whenever the program is present unless it gets a case here.
  switch (error.kind) {
    case UpdateError::Kind::RollbackFailed:
    case UpdateError::Kind::Config:
      return false;
    case UpdateError::Kind::NotPublished:
      return is_program_file(targets.unity_program);
    default:
      return game_program_present(targets);
  }
}

std::string program_to_start(const ClientTargets& targets, const UpdateOutcome* outcome) {
  if (outcome != nullptr) return outcome->game;
  return targets.to_start().game;
}

GameStart plan_game_start(const ClientTargets& targets, std::string program,
                          const UpdateOutcome* outcome) {
  ClientTarget client_config = targets.to_start();
  // Worked out before client_config is moved into the result, because ticket_for may need its
  // folder.
  std::optional<std::string> ticket = ticket_for(targets.kind, client_config, outcome);
  return {std::move(client_config), std::move(program), std::move(ticket)};
}

}  // namespace quarnel

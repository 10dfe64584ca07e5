#include "game/play_decision.h"

#include "game/client_update.h"
#include "game/ticket.h"
#include "install/run_lock.h"

namespace quarnel {
namespace {

std::optional<std::string> ticket_for(ClientKind client, const ClientTarget& client_config,
                                      const UpdateOutcome* outcome) {
  if (client == ClientKind::unity) return std::nullopt;
  std::optional<std::uint64_t> package = outcome ? outcome->package : std::nullopt;
  if (!package) package = installed_package(client_config.folder);
  return package ? make_ticket(*package) : std::nullopt;
}

}  // namespace

ClientTarget client_to_start(const LauncherConfig& config, ClientKind client) {
  return for_client(config, client).value_or(main_client(config));
}

bool game_program_present(const LauncherConfig& config, ClientKind client) {
  const ClientTarget target = client_to_start(config, client);
  std::error_code error;
  return std::filesystem::is_regular_file(target.folder / target.game, error);
}

bool starts_after_failed_update(const UpdateError& error, const LauncherConfig& config,
                                ClientKind client) {
  // Another launcher is moving the game's files: nothing may start from them now.
  if (is_folder_busy(error)) return false;
  switch (error.kind) {
    case UpdateError::Kind::RollbackFailed:
    case UpdateError::Kind::Config:
      return false;
    case UpdateError::Kind::NotPublished:
      return unity_client_installed(config);
    default:
      return game_program_present(config, client);
  }
}

std::string program_to_start(const LauncherConfig& config, ClientKind client,
                             const UpdateOutcome* outcome) {
  if (outcome != nullptr) return outcome->game;
  return client_to_start(config, client).game;
}

GameStart plan_game_start(const LauncherConfig& config, ClientKind client, std::string program,
                          const UpdateOutcome* outcome) {
  ClientTarget client_config = client_to_start(config, client);
  std::optional<std::string> ticket = ticket_for(client, client_config, outcome);
  return {std::move(client_config), std::move(program), std::move(ticket)};
}

}  // namespace quarnel

/*
 * Builds a main-client target from a folder alone, picks a package number for the ticket and
 * starts the game, with no transport involved.
 */
#include "game/local_start.h"

#include "config/launcher_config.h"
#include "config/user_settings.h"
#include "game/client_update.h"
#include "game/start_game.h"
#include "game/ticket.h"
#include "text/error_text.h"

namespace quarnel {

int local_start(const std::filesystem::path& folder, std::optional<std::uint64_t> build, Lang lang,
                const Environment& environment, std::ostream& err) {
  ClientTarget client;
  client.folder = folder;
  client.game = kDefaultGame;

  std::optional<std::uint64_t> package = build;
  // Each source is read only when the earlier ones gave nothing, so a given `build` of 0 still
  // counts as a number and wins.
  if (!package) package = read_build_marker(folder);
  if (!package) package = installed_package(folder);
  const std::optional<std::string> ticket = package ? make_ticket(*package) : std::nullopt;

  // Without a ticket the start still goes ahead, and start_game removes the ticket variable from
  // the game's environment.
  const auto started = start_game(client, client.game, ticket, environment);
  if (!started) {
    err << error_text(started.error(), lang) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace quarnel

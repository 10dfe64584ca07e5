#include "game/start_game.h"

#include "common/file_text.h"
#include "game/ticket.h"
#include "platform/process/process.h"

namespace quarnel {

Result<void, UpdateError> start_game(const ClientTarget& client, const std::string& program,
                                     const std::optional<std::string>& ticket,
                                     const Environment& environment) {
  if (!is_plain_file_name(program)) return fail(UpdateError::game_missing(program));
  // The game's folder becomes its working folder, so a relative program path would then be
  // looked up from inside it: both must be absolute.
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::absolute(client.folder, error);
  if (error) return fail(UpdateError::disk(program + ": " + system_text(error)));
  const std::filesystem::path path = folder / program;
  if (!std::filesystem::is_regular_file(path, error)) {
    return fail(UpdateError::game_missing(program));
  }
  Environment game_environment = environment;
  const std::string variable(kTicketVariable);
  if (ticket) {
    game_environment.set(variable, *ticket);
  } else {
    game_environment.unset(variable);
  }
  const auto started =
      platform::start_detached(path, client.args, game_environment.variables(), folder);
  if (!started) return fail(UpdateError::cannot_start(program, system_text(started.error())));
  return {};
}

}  // namespace quarnel

#pragma once

#include <optional>
#include <string>

#include "common/environment.h"
#include "common/result.h"
#include "common/update_error.h"
#include "config/client_target.h"

namespace quarnel {

// Starts the client's program from its folder with its arguments, detached, and does not wait
// for it. The game gets the launcher's environment with QUARNEL_TICKET set to the ticket, or
// removed when there is none. Errors: GameMissing, or Disk when the process cannot be created.
Result<void, UpdateError> start_game(const ClientTarget& client, const std::string& program,
                                     const std::optional<std::string>& ticket,
                                     const Environment& environment);

}  // namespace quarnel

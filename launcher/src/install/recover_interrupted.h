#pragma once

#include "common/result.h"
#include "common/update_error.h"
#include "config/client_target.h"

namespace quarnel {

// Finishes what an interrupted swap left: when journal.json exists, its entries whose path
// passes the client's layout rule are rolled back and the journal is deleted. A journal that
// is not valid JSON has no entries and is only deleted. When the undo fails the error is
// RollbackFailed and the journal stays, so the next run tries again. Call it before anything
// else touches the client's folder.
Result<void, UpdateError> recover_interrupted(const ClientTarget& client);

}  // namespace quarnel

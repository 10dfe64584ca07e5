#pragma once

#include <variant>

#include "common/result.h"
#include "common/update_error.h"
#include "common/update_progress.h"
#include "install/update_transaction.h"

namespace quarnel {

// The messages of the update channel, in the order the run sends them.
namespace job_event {

// One message of the run's progress receiver.
struct Progress {
  UpdateProgress message;
};

// Sent once, after the run has returned.
struct Finished {
  Result<UpdateOutcome, UpdateError> result;
};

}  // namespace job_event

using JobEvent = std::variant<job_event::Progress, job_event::Finished>;

}  // namespace quarnel

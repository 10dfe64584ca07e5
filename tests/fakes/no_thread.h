#pragma once

#include <string>

#include "common/job.h"

namespace quarnel::testing {

inline const std::string kNoThreadReason = "Resource temporarily unavailable";

// A job starter that never makes a thread, as when the system has none left to give.
inline Result<Job, std::string> start_no_thread(JobWork) { return fail(kNoThreadReason); }

}  // namespace quarnel::testing

#pragma once

#include <functional>
#include <string>

#include "common/result.h"

namespace quarnel {

// Starts `work` on a thread that nobody joins. The error is the system's text when no thread
// could be made; `work` has then not run and never will.
using ThreadStarter = std::function<Result<void, std::string>(std::function<void()> work)>;

Result<void, std::string> start_detached_thread(std::function<void()> work);

}  // namespace quarnel

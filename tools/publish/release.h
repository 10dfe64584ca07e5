#pragma once

#include <string>

#include "command_line.h"
#include "common/result.h"

namespace quarnel::publish {

// Checks, signs and writes one release. Every check comes before the first write, so a
// refused release leaves --out as it was. The result is a one-line summary.
Result<std::string, std::string> publish_release(const ReleaseCommand& release);

}  // namespace quarnel::publish

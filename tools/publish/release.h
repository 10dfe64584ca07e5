#pragma once

#include <string>

#include "command_line.h"
#include "common/result.h"

namespace quarnel::publish {

// Checks, signs and writes one release (with --dry-run, everything but the writing). Every
// check comes before the first write, so a refused release leaves --out as it was. The
// result is a summary for people: what was written and what changed.
Result<std::string, std::string> publish_release(const ReleaseCommand& release);

}  // namespace quarnel::publish

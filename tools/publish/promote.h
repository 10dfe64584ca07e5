#pragma once

#include <string>

#include "command_line.h"
#include "common/result.h"

namespace quarnel::publish {

// Puts the release a staging folder holds into the live folder: every check first, then its
// files, then its manifest.json, then a check of the live folder as players will see it.
// Files of earlier releases stay. The result is a summary for people.
Result<std::string, std::string> promote_release(const PromoteCommand& promote);

}  // namespace quarnel::publish

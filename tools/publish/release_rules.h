#pragma once

#include <string>
#include <vector>

#include "command_line.h"
#include "common/result.h"
#include "release_layout.h"

namespace quarnel::publish {

// The launcher's rules for a release, checked on the source files before anything is read or
// written, each refusal saying the rule and how to fix the release. The launcher's own reader
// checks the list once more afterwards.
Result<void, std::string> check_release_rules(const ReleaseCommand& release,
                                              const std::vector<SourceFile>& files);

// A byte count for people: "3221225472 bytes (3.0 GiB)".
std::string bytes_text(std::uint64_t bytes);

}  // namespace quarnel::publish

#pragma once

#include <filesystem>
#include <string>

#include "common/result.h"

namespace quarnel {

// Leaves the verified new launcher program (stage/<sha>) beside the running one as P.new, with
// its SHA-256 in P.new.sha256, for the next start to put in place. The running program is never
// touched. The error is the message of the failed step.
Result<void, std::string> stage_new_launcher(const std::filesystem::path& launcher_program,
                                             const std::filesystem::path& verified_file,
                                             const std::string& sha256);

}  // namespace quarnel

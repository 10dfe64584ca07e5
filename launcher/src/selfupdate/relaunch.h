#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "common/result.h"

namespace quarnel {

// Starts `program` with the arguments, exactly the given environment, and the caller's own
// working folder and standard streams; nobody waits for it. Used to hand a run over to a newly
// installed launcher program.
std::error_code relaunch(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& environment);

// As relaunch, then waits for the program to end and gives its exit code (1 when it was ended
// by a signal), so that a caller in a script learns how the run it handed over went.
Result<int, std::error_code> relaunch_and_wait(
    const std::filesystem::path& program, const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& environment);

}  // namespace quarnel

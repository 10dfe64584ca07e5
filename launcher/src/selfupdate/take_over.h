#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/environment.h"

namespace quarnel {

// The start of a launcher run: when a staged launcher was put in place, or a program that an
// interrupted replacement had left missing was brought back while this launcher runs under its
// previous name, hands the run to the launcher program with the same arguments (`args` holds
// the program name first). The exit code for this process, or nothing when this process goes
// on. With `wait` (command-line mode) that code is the new program's own.
std::optional<int> restart_into_staged(const std::filesystem::path& running,
                                       const std::vector<std::string>& args,
                                       const Environment& environment, bool wait);

}  // namespace quarnel

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>

#include "common/environment.h"
#include "common/kinds.h"

namespace quarnel {

// Starts the installed main client without updating anything. The ticket carries the
// --build number, else vormi_build.txt, else the installed package. Returns the exit code.
int local_start(const std::filesystem::path& folder, std::optional<std::uint64_t> build, Lang lang,
                const Environment& environment, std::ostream& err);

}  // namespace quarnel

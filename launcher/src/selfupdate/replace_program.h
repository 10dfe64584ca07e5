#pragma once

#include <filesystem>
#include <optional>
#include <system_error>

namespace quarnel {

struct ReplaceProgramFailure {
  enum class Step {
    keep_previous,  // the running program could not be kept as `previous`
    put_in_place,   // the new program could not take the program's name
  } step;
  std::error_code error;
};

// Puts `replacement` at `program`, the running program's own path, and keeps the program that
// stood there as `previous` (an older `previous` is deleted first).
// Where a file can be renamed over a running program, the program is kept as `previous` by a
// second name (or a copy) and the new one takes its name in one rename, so the path is never
// empty. Where it cannot (Windows), the program is moved to `previous` and the new one moved to
// its name; a run killed between the two leaves the path empty until the next start repairs it.
// When the second step fails there the program is moved back.
std::optional<ReplaceProgramFailure> replace_program(const std::filesystem::path& program,
                                                     const std::filesystem::path& replacement,
                                                     const std::filesystem::path& previous);

}  // namespace quarnel

#include "platform/files/file_moves.h"
#include "selfupdate/replace_program.h"

namespace quarnel {

std::optional<ReplaceProgramFailure> replace_program(const std::filesystem::path& program,
                                                     const std::filesystem::path& replacement,
                                                     const std::filesystem::path& previous) {
  // Usually it is gone already; if not, the move below replaces it or says why it cannot.
  static_cast<void>(platform::delete_path(previous));
  // A running program's file can be renamed but not replaced or deleted.
  if (const std::error_code error = platform::move_path(program, previous)) {
    return ReplaceProgramFailure{ReplaceProgramFailure::Step::keep_previous, error};
  }
  if (const std::error_code error = platform::move_path(replacement, program)) {
    static_cast<void>(platform::move_path(previous, program));
    return ReplaceProgramFailure{ReplaceProgramFailure::Step::put_in_place, error};
  }
  return std::nullopt;
}

}  // namespace quarnel

/*
 * Puts a new program file in place with two renames: the current file moves to the previous name,
 * then the replacement takes the program's name. If the second rename fails, the first is undone,
 * and the failure tells which step went wrong.
 */
#include <windows.h>

#include "platform/replace_program.h"

namespace quarnel::platform {
namespace {

std::error_code last_error() { return {static_cast<int>(GetLastError()), std::system_category()}; }

}  // namespace

std::optional<ReplaceProgramFailure> replace_program(const std::filesystem::path& program,
                                                     const std::filesystem::path& replacement,
                                                     const std::filesystem::path& previous) {
  // The result is ignored because there may be no earlier copy; the rename below reports a real
  // obstacle.
  DeleteFileW(previous.c_str());
  // A running program's file can be renamed but not replaced or deleted.
  if (!MoveFileExW(program.c_str(), previous.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return ReplaceProgramFailure{ReplaceProgramFailure::Step::keep_previous, last_error()};
  }
  if (!MoveFileExW(replacement.c_str(), program.c_str(), 0)) {
    // The error is saved before the move back, which could overwrite it.
    const std::error_code error = last_error();
    MoveFileExW(previous.c_str(), program.c_str(), 0);
    return ReplaceProgramFailure{ReplaceProgramFailure::Step::put_in_place, error};
  }
  return std::nullopt;
}

}  // namespace quarnel::platform

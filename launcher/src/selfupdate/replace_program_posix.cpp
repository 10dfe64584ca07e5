/*
 * Swaps in a new program file in three steps: delete the old backup, keep the current program
 * under the backup name, then rename the new file over it. A failure names its step, and in either
 * case the program's path still holds the old program.
 */
#include <unistd.h>

#include <cerrno>

#include "selfupdate/replace_program.h"

namespace quarnel {
namespace {

// A second name for the same file costs nothing; a copy serves where the file system has no
// hard links.
std::error_code keep_as(const std::filesystem::path& program,
                        const std::filesystem::path& previous) {
  if (::link(program.c_str(), previous.c_str()) == 0) return {};
  std::error_code error;
  std::filesystem::copy_file(program, previous, std::filesystem::copy_options::overwrite_existing,
                             error);
  return error;
}

}  // namespace

std::optional<ReplaceProgramFailure> replace_program(const std::filesystem::path& program,
                                                     const std::filesystem::path& replacement,
                                                     const std::filesystem::path& previous) {
  std::error_code error;
  // A hard link cannot be made over an existing name. The error is ignored because the copy
  // fallback can overwrite a leftover.
  std::filesystem::remove(previous, error);
  if (const std::error_code kept = keep_as(program, previous)) {
    return ReplaceProgramFailure{ReplaceProgramFailure::Step::keep_previous, kept};
  }
  std::filesystem::rename(replacement, program, error);
  if (error) return ReplaceProgramFailure{ReplaceProgramFailure::Step::put_in_place, error};
  return std::nullopt;
}

}  // namespace quarnel

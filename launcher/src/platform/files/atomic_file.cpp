/*
 * Replaces a file by writing a sibling in full and then moving it over the target.
 */
#include "platform/files/atomic_file.h"

#include "platform/files/file_moves.h"
#include "platform/files/file_sync.h"

namespace quarnel::platform {

// "a/b.json" gives "a/b.tmp"; staying in the same folder lets the move be a plain rename.
std::filesystem::path temporary_sibling(const std::filesystem::path& target) {
  std::filesystem::path temporary = target;
  temporary.replace_extension("tmp");
  return temporary;
}

Result<void, ReplaceFailure> replace_file_atomically(const std::filesystem::path& target,
                                                     std::string_view text) {
  const std::filesystem::path temporary = temporary_sibling(target);
  // The bytes must be on the disk before the move; a failure here leaves the target untouched.
  if (const std::error_code error = write_file_durably(temporary, text)) {
    return fail(ReplaceFailure{ReplaceFailure::Step::write, error});
  }
  if (const std::error_code error = move_path(temporary, target)) {
    return fail(ReplaceFailure{ReplaceFailure::Step::rename, error});
  }
  return {};
}

}  // namespace quarnel::platform

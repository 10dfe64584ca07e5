/*
 * Hands the replacement to the platform layer and turns its failure into a Disk error, where the
 * step that failed picks the prefix put before the system's text.
 */
#include "install/write_text_atomic.h"

#include "common/file_text.h"
#include "platform/files/atomic_file.h"

namespace quarnel {

Result<void, UpdateError> write_text_atomic(const std::filesystem::path& path,
                                            std::string_view text) {
  auto replaced = platform::replace_file_atomically(path, text);
  if (replaced) return {};
  const platform::ReplaceFailure& failure = replaced.error();
  const char* step = failure.step == platform::ReplaceFailure::Step::write ? "write: " : "rename: ";
  return fail(UpdateError::disk(step + system_text(failure.error)));
}

}  // namespace quarnel

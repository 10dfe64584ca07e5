#include "install/write_text_atomic.h"

#include "common/atomic_file.h"
#include "common/file_text.h"

namespace quarnel {

Result<void, UpdateError> write_text_atomic(const std::filesystem::path& path,
                                            std::string_view text) {
  auto replaced = replace_file_atomically(path, text);
  if (replaced) return {};
  const ReplaceFailure& failure = replaced.error();
  const char* step = failure.step == ReplaceFailure::Step::write ? "write: " : "rename: ";
  return fail(UpdateError::disk(step + system_text(failure.error)));
}

}  // namespace quarnel

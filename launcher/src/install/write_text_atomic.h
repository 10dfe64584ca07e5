#pragma once

#include <filesystem>
#include <string_view>

#include "common/result.h"
#include "common/update_error.h"

namespace quarnel {

// Writes the whole text to the sibling whose extension is "tmp", flushes it to the disk, then
// renames it over the path in one step, so the path always holds either its old or its new
// text. Failures are Disk errors with the detail "write: ..." or "rename: ..." followed by the
// system's text; after a failed rename the old file is still in place and the new text lies in
// the temporary file.
Result<void, UpdateError> write_text_atomic(const std::filesystem::path& path,
                                            std::string_view text);

}  // namespace quarnel

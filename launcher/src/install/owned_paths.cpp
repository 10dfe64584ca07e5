/*
 * Guards deletions inside a client's folder: one function checks the way to a file beforehand, the
 * other clears emptied parents afterwards.
 */
#include "install/owned_paths.h"

namespace quarnel {

namespace fs = std::filesystem;

bool is_plain_file_inside(const fs::path& folder, const fs::path& relative) {
  fs::path current = folder;
  std::error_code error;
  for (auto part = relative.begin(); part != relative.end(); ++part) {
    current /= *part;
    // Looks at the entry itself; status() would follow a link and report its target.
    const fs::file_status status = fs::symlink_status(current, error);
    if (error) return false;
    const bool last = std::next(part) == relative.end();
    if (last)
      return status.type() != fs::file_type::not_found && !fs::is_directory(status) &&
             !fs::is_symlink(status);
    if (!fs::is_directory(status)) return false;
  }
  // Reached only when the relative path is empty.
  return false;
}

void remove_emptied_folders(const fs::path& folder, const fs::path& relative) {
  std::error_code error;
  for (fs::path parent = relative.parent_path(); !parent.empty(); parent = parent.parent_path()) {
    // Removing a folder that still has content fails, which ends the climb. For a/b/c.txt it tries
    // a/b, then a.
    if (!fs::remove(folder / parent, error) || error) return;
  }
}

}  // namespace quarnel

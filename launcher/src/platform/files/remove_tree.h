#pragma once

#include <filesystem>
#include <system_error>

namespace quarnel::platform {

// Deletes the path and, when it is a folder, everything below it. Links (symbolic links,
// junctions) are deleted themselves and never followed, so nothing outside the tree is touched,
// even when a link inside points elsewhere. A path that does not exist is not a failure. On a
// failure the rest of the tree is still removed as far as possible and the first error is
// returned.
std::error_code remove_tree(const std::filesystem::path& path);

}  // namespace quarnel::platform

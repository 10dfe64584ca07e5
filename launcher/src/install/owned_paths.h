#pragma once

#include <filesystem>

namespace quarnel {

// A plain file (nor folder nor link) that is reached from `folder` without passing through a
// link: a folder of a tree path may have been replaced by a link to elsewhere.
bool is_plain_file_inside(const std::filesystem::path& folder,
                          const std::filesystem::path& relative);

// Removes the folders above a deleted file while they are empty, never `folder` itself.
void remove_emptied_folders(const std::filesystem::path& folder,
                            const std::filesystem::path& relative);

}  // namespace quarnel

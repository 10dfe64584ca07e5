#pragma once

#include <filesystem>
#include <system_error>

#include "common/result.h"

namespace quarnel::platform {

enum class FolderLockAttempt { taken, held_elsewhere, replaced };

// Takes the lock on the folder open as `fd` without waiting, and checks that `folder` still
// names it: a folder removed (by an uninstall) and made again between the opening and the lock
// is `replaced`, and holding the old one would guard nothing.
Result<FolderLockAttempt, std::error_code> try_lock_open_folder(
    int fd, const std::filesystem::path& folder);

// Whether `folder` still names the folder open as `fd`; false when nothing is there any more.
Result<bool, std::error_code> folder_still_at_path(int fd, const std::filesystem::path& folder);

}  // namespace quarnel::platform

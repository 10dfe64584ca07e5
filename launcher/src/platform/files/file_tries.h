#pragma once

#include <filesystem>

#include "platform/files/held_file_retry.h"

namespace quarnel::platform {

// Single tries of the file operations that another program's hold can refuse, as the system
// answers them; file_moves.h waits out a hold around them. A hold is a sharing or lock
// violation, or access denied, on Windows; other systems let a file be renamed or deleted while
// it is open, so nothing there is ever held.

// Renames `from` to `to`, replacing a file that stands at `to`.
FileTry try_move(const std::filesystem::path& from, const std::filesystem::path& to);

// Deletes a file, a link (never what it points at) or an empty folder. A missing path fails
// with no_such_file_or_directory.
FileTry try_delete(const std::filesystem::path& path);

// Opens the path as a rename or delete would (without following a link at it) and closes it
// again: succeeds when nothing keeps it from being moved now.
FileTry try_open_for_delete(const std::filesystem::path& path);

}  // namespace quarnel::platform

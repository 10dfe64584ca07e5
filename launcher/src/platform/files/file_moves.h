#pragma once

#include <chrono>
#include <filesystem>
#include <stop_token>
#include <system_error>

#include "platform/files/held_file_retry.h"

namespace quarnel::platform {

// The renames and deletions of game files, stage files, the backup and the launcher's own
// program. Each waits out another program's hold on the file (a virus scanner, a game that is
// closing) for up to kHeldFileWait, pausing between tries; a stop request ends the wait. On
// systems where open files can be moved they are a single try. `waiting` is told before each
// pause.

// Renames `from` to `to`, replacing a file that stands at `to`.
std::error_code move_path(const std::filesystem::path& from, const std::filesystem::path& to,
                          std::stop_token stop = {}, const HeldFileWaiting& waiting = {});

// Deletes a file, a link (never what it points at) or an empty folder. A missing path fails
// with no_such_file_or_directory.
std::error_code delete_path(const std::filesystem::path& path, std::stop_token stop = {},
                            const HeldFileWaiting& waiting = {});

// Waits until the path could be renamed or deleted, or until `deadline`. The error is the
// system's when it still cannot; `held` says whether another program is the reason.
RetryResult wait_until_movable(const std::filesystem::path& path,
                               std::chrono::steady_clock::time_point deadline,
                               std::stop_token stop = {}, const HeldFileWaiting& waiting = {});

}  // namespace quarnel::platform

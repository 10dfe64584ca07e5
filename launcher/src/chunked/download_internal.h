#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "chunked/download_file.h"
#include "chunked/stage_paths.h"

namespace quarnel::download_detail {

// Sends BytesDone(bytes, total) when the run has a receiver.
void report_bytes(const DownloadContext& context, std::uint64_t bytes);

// Pauses before attempt `attempt` (none before the first); false, at once, when a stop is
// requested, and then no attempt is to be made.
bool pause_before(const DownloadContext& context, std::uint32_t attempt);

// The Download error of a failed transfer of the file listed at `path`.
UpdateError download_failure(const std::string& path, const TransferError& error);

// Removes a file, or a link itself, ignoring failures.
void remove_quietly(const std::filesystem::path& path);

// Moves `from` to `to`, replacing whatever file stands at `to`.
std::error_code move_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

Result<void, UpdateError> download_pieces(const DownloadContext& context, const FileEntry& entry,
                                          const StagePaths& paths);
Result<void, UpdateError> download_whole(const DownloadContext& context, const FileEntry& entry,
                                         const StagePaths& paths);

}  // namespace quarnel::download_detail

/*
 * Brings one file into the stage: a copy that still verifies is used as it is, otherwise the file
 * is fetched in pieces or whole. The helpers in between serve the download code with byte reports,
 * retry pauses, error values and file moves.
 */
#include "chunked/download_file.h"

#include <algorithm>

#include "chunked/download_internal.h"
#include "common/job.h"
#include "platform/files/file_moves.h"
#include "sha256/sha256_file.h"

namespace quarnel {

std::uint64_t retry_pause_ms(std::uint64_t delay_ms, std::uint32_t attempt) {
  // The cap of 6 ends the doubling at 64 times the delay: 500 ms gives 500 for attempt 1, 1000 for
  // attempt 2 and 32000 from attempt 7 on.
  const unsigned shift = std::min<std::uint32_t>(attempt == 0 ? 0 : attempt - 1, 6);
  // Tested before shifting, because bits shifted out of an unsigned value are lost silently.
  if (delay_ms > (UINT64_MAX >> shift)) return UINT64_MAX;
  return delay_ms << shift;
}

namespace download_detail {

void report_bytes(const DownloadContext& context, std::uint64_t bytes) {
  if (context.progress) context.progress(progress::BytesDone{bytes, context.total});
}

bool pause_before(const DownloadContext& context, std::uint32_t attempt) {
  if (attempt == 0) return !context.stop.stop_requested();
  // A day is as good as no end for a pause, and keeps the wait's deadline within the clock.
  constexpr std::uint64_t kLongestPauseMs = 86'400'000;
  const auto pause =
      std::min(retry_pause_ms(context.options.retry_delay_ms, attempt), kLongestPauseMs);
  return !wait_unless_stopped(context.stop, std::chrono::milliseconds(pause));
}

UpdateError download_failure(const std::string& path, const TransferError& error) {
  UpdateError failure = UpdateError::download(path, error.message);
  if (!error.insecure_redirect) return failure;
  // The cause is set apart from the message, so that code can tell this failure from others.
  return std::move(failure).because(UpdateError::Cause::insecure_redirect);
}

void remove_quietly(const std::filesystem::path& path) {
  static_cast<void>(platform::delete_path(path));
}

std::error_code move_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  return platform::move_path(from, to);
}

}  // namespace download_detail

Result<void, UpdateError> download_file(const DownloadContext& context, const FileEntry& entry) {
  using namespace download_detail;
  const StagePaths paths(context.data.stage(), entry.sha256);

  // The size is compared first, which spares hashing a copy that cannot match.
  if (regular_file_size(paths.verified) == entry.size) {
    const auto digest = sha256_file(paths.verified);
    if (digest && *digest == entry.sha256) {
      // No transfer takes place, so the file's bytes are reported here to keep the run's count
      // right.
      report_bytes(context, context.done_before + entry.size);
      return {};
    }
    // The size fits but the content is wrong or unreadable, so the copy must not stay under the
    // verified name.
    remove_quietly(paths.verified);
  }

  // Fetching by pieces needs both a piece size in the entry and a transport that can ask for
  // ranges.
  if (entry.chunk && context.transport.supports_ranges()) {
    return download_pieces(context, entry, paths);
  }
  return download_whole(context, entry, paths);
}

}  // namespace quarnel

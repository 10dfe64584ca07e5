#include "chunked/small_file_batch.h"

#include "chunked/stage_paths.h"

namespace quarnel {
namespace {

// Files up to this size gain most from sharing one transfer; larger ones keep their own.
constexpr std::uint64_t kSmallFileLimit = 1048576;
// A batch is bounded so that its files are verified, and progress moves on, every few seconds.
constexpr std::size_t kMostFiles = 256;
constexpr std::uint64_t kMostBytes = 32u << 20;

bool is_small(const FileEntry& entry) {
  return !entry.chunk && entry.size > 0 && entry.size <= kSmallFileLimit;
}

bool stage_holds(const StagePaths& paths) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(paths.verified, error)) ||
         std::filesystem::exists(std::filesystem::symlink_status(paths.whole_part, error));
}

}  // namespace

std::size_t prefetch_small_files(const DownloadContext& context,
                                 const std::vector<FileEntry>& entries, std::size_t first) {
  const std::filesystem::path stage = context.data.stage();
  std::vector<BatchFile> batch;
  std::uint64_t bytes = 0;
  std::size_t next = first;
  for (; next < entries.size() && is_small(entries[next]); ++next) {
    const FileEntry& entry = entries[next];
    if (batch.size() == kMostFiles || bytes + entry.size > kMostBytes) break;
    const StagePaths paths(stage, entry.sha256);
    if (stage_holds(paths)) continue;
    batch.push_back(
        {file_address(context.manifest_url, entry.sha256), paths.whole_part, entry.size});
    bytes += entry.size;
  }
  // One file alone goes its ordinary way.
  if (batch.size() < 2) return next;
  std::error_code error;
  std::filesystem::create_directories(stage, error);
  // A batch that cannot run leaves every file to its own transfer.
  if (!error) static_cast<void>(context.transport.download_batch(batch, context.stop));
  return next;
}

}  // namespace quarnel

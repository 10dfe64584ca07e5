#include "chunked/small_file_batch.h"

#include <algorithm>
#include <thread>

#include "chunked/batch_writer.h"
#include "chunked/stage_paths.h"

namespace quarnel {
namespace {

// Files up to this size gain most from sharing one transfer; larger ones keep their own.
constexpr std::uint64_t kSmallFileLimit = 1048576;
// A batch is bounded so that its files are verified, and progress moves on, every few seconds.
constexpr std::size_t kMostFiles = 256;
constexpr std::uint64_t kMostBytes = 32u << 20;
// Within one stream every file waits a round trip for its answer; a few streams side by side
// hide most of those waits, as many as a file's pieces get.
constexpr std::size_t kStreams = 4;

bool is_small(const FileEntry& entry) {
  return !entry.chunk && entry.size > 0 && entry.size <= kSmallFileLimit;
}

bool stage_holds(const StagePaths& paths) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(paths.verified, error)) ||
         std::filesystem::exists(std::filesystem::symlink_status(paths.whole_part, error));
}

// Whether the files after one that failed are worth another stream: the server answered that
// file, or sent bytes in the stream that failed. A server that could not be reached at all is
// left to the files' own transfers, which retry with pauses.
bool worth_going_on(const TransferError& error, bool heard_from_server) {
  if (error.stopped) return false;
  const bool answered =
      error.http_status || error.range_ignored || error.too_large || error.insecure_redirect;
  return answered || heard_from_server;
}

// Streams the files into their downloads. A file that fails ends its stream; the files after it
// follow in a stream of their own when that is worth it.
void stream_files(const DownloadContext& context, const std::vector<BatchFile>& files,
                  const std::vector<BatchTarget>& targets, const std::filesystem::path& scratch) {
  std::size_t first = 0;
  while (first < files.size() && !context.stop.stop_requested()) {
    const auto from = static_cast<std::ptrdiff_t>(first);
    const std::vector<BatchFile> rest(files.begin() + from, files.end());
    BatchWriter writer(std::vector<BatchTarget>(targets.begin() + from, targets.end()));
    const RangeSink sink{
        [&](std::size_t index, std::string_view bytes) { writer.take(index, bytes); },
        [&](std::size_t index) { return writer.done(index) && !context.stop.stop_requested(); }};
    const auto streamed = context.transport.stream_batch(rest, scratch, sink, context.stop);
    // Bytes that were not what the server sent for the file are no beginning to resume from;
    // neither is a file the disk refused. A cut file stays for its own transfer to resume.
    const bool keep = !writer.write_error() && (streamed || !streamed.error().range_ignored);
    writer.end_current(keep);
    // A disk that refuses writes is left for each file's own transfer to report.
    if (streamed || writer.write_error()) return;
    if (!worth_going_on(streamed.error(), writer.heard_from_server())) return;
    first += writer.files_done() + 1;
  }
}

// Shares the batch among a few streams of neighbouring files, each with two files at least.
void stream_side_by_side(const DownloadContext& context, const std::vector<BatchFile>& files,
                         const std::vector<BatchTarget>& targets) {
  const std::size_t streams = std::clamp<std::size_t>(files.size() / 2, 1, kStreams);
  std::vector<std::jthread> running;
  running.reserve(streams);
  for (std::size_t s = 0; s < streams; ++s) {
    const auto begin = static_cast<std::ptrdiff_t>(s * files.size() / streams);
    const auto end = static_cast<std::ptrdiff_t>((s + 1) * files.size() / streams);
    std::vector<BatchFile> slice(files.begin() + begin, files.begin() + end);
    std::vector<BatchTarget> slice_targets(targets.begin() + begin, targets.begin() + end);
    std::filesystem::path scratch = slice_targets.front().part;
    scratch += ".batch";
    running.emplace_back(
        [&context, slice = std::move(slice), slice_targets = std::move(slice_targets),
         scratch = std::move(scratch)] { stream_files(context, slice, slice_targets, scratch); });
  }
}

}  // namespace

std::size_t prefetch_small_files(const DownloadContext& context,
                                 const std::vector<FileEntry>& entries, std::size_t first) {
  const std::filesystem::path stage = context.data.stage();
  std::vector<BatchFile> batch;
  std::vector<BatchTarget> targets;
  std::uint64_t bytes = 0;
  std::size_t next = first;
  for (; next < entries.size() && is_small(entries[next]); ++next) {
    const FileEntry& entry = entries[next];
    if (batch.size() == kMostFiles || bytes + entry.size > kMostBytes) break;
    StagePaths paths(stage, entry.sha256);
    if (stage_holds(paths)) continue;
    batch.push_back({file_address(context.manifest_url, entry.sha256), entry.size});
    targets.push_back({std::move(paths.whole_part), entry.size});
    bytes += entry.size;
  }
  // One file alone goes its ordinary way.
  if (batch.size() < 2) return next;
  std::error_code error;
  std::filesystem::create_directories(stage, error);
  // A batch that cannot run leaves every file to its own transfer.
  if (error) return next;
  stream_side_by_side(context, batch, targets);
  return next;
}

}  // namespace quarnel

#include <atomic>
#include <cerrno>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "chunked/download_internal.h"
#include "common/file_text.h"
#include "platform/remove_tree.h"
#include "selfupdate/hash/sha256_file.h"

namespace quarnel::download_detail {
namespace {

constexpr std::size_t kCopyBuffer = 8192;

struct Piece {
  std::size_t index;
  std::uint64_t start;
  std::uint64_t length;
  const std::string& sha256;
};

// What the piece threads share: counters, per-piece progress and the first error.
struct SharedState {
  explicit SharedState(std::size_t pieces) : progress(pieces) {}

  std::atomic<bool> stop{false};
  std::atomic<bool> ranges_ignored{false};
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> finished{0};
  std::vector<std::atomic<std::uint64_t>> progress;
  std::mutex error_mutex;
  std::optional<UpdateError> first_error;

  void record_failure(UpdateError error) {
    std::lock_guard lock(error_mutex);
    if (!first_error) first_error = std::move(error);
    stop = true;
  }
  std::uint64_t progress_sum() const {
    std::uint64_t sum = 0;
    for (const auto& bytes : progress) sum += bytes.load(std::memory_order_relaxed);
    return sum;
  }
};

// Copies `length` bytes from `offset` of `source` into a new file `target`.
bool copy_range(const std::filesystem::path& source, std::uint64_t offset, std::uint64_t length,
                const std::filesystem::path& target) {
  std::ifstream in(source, std::ios::binary);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!in || !out || !in.seekg(static_cast<std::streamoff>(offset))) return false;
  char buffer[kCopyBuffer];
  while (length > 0) {
    const auto want = static_cast<std::streamsize>(std::min<std::uint64_t>(length, kCopyBuffer));
    if (!in.read(buffer, want) || !out.write(buffer, want)) return false;
    length -= static_cast<std::uint64_t>(want);
  }
  out.close();
  return static_cast<bool>(out);
}

bool piece_already_verified(const StagePaths& paths, const Piece& piece) {
  const auto path = paths.piece(piece.index);
  if (regular_file_size(path) == piece.length) {
    const auto digest = sha256_file(path);
    if (digest && *digest == piece.sha256) return true;
  }
  remove_quietly(path);
  return false;
}

// Takes the piece's bytes from an earlier whole-file download when they hash right.
bool salvage_from_whole(const std::filesystem::path& whole, const StagePaths& paths,
                        const Piece& piece) {
  const auto digest = sha256_file_range(whole, piece.start, piece.length);
  if (!digest || *digest != piece.sha256) return false;
  if (copy_range(whole, piece.start, piece.length, paths.piece(piece.index))) return true;
  remove_quietly(paths.piece(piece.index));
  return false;
}

Result<void, UpdateError> fetch_piece(const DownloadContext& context, const FileEntry& entry,
                                      const StagePaths& paths, const Piece& piece,
                                      std::size_t piece_count, const std::string& url,
                                      SharedState& shared) {
  std::atomic<std::uint64_t>& progress = shared.progress[piece.index];
  const auto part = paths.piece_part(piece.index);
  UpdateError last_error = UpdateError::download(entry.path, "no attempt was made");
  for (std::uint32_t attempt = 0; attempt <= context.options.retries; ++attempt) {
    pause_before(context.options, attempt);
    progress = 0;
    const auto fetched = context.transport.download_range(
        url, piece.start, piece.start + piece.length, part,
        [&](std::uint64_t bytes) { progress = std::min(bytes, piece.length); });
    if (!fetched) {
      last_error = UpdateError::download(entry.path, fetched.error().message);
      // No retry makes such a server send a range; the file is taken whole instead.
      if (fetched.error().range_ignored) {
        shared.ranges_ignored = true;
        break;
      }
      continue;
    }
    const std::uint64_t size = regular_file_size(part).value_or(0);
    if (size != piece.length) {
      last_error = UpdateError::download(entry.path, "piece " + std::to_string(piece.index + 1) +
                                                         " of " + std::to_string(piece_count) +
                                                         ": " + std::to_string(size) + " of " +
                                                         std::to_string(piece.length) + " bytes");
      continue;
    }
    const auto digest = sha256_file(part);
    if (!digest || *digest != piece.sha256) {
      remove_quietly(part);
      last_error = UpdateError::corrupt(entry.path);
      continue;
    }
    std::error_code error;
    std::filesystem::remove(paths.piece(piece.index), error);
    if (!error) std::filesystem::rename(part, paths.piece(piece.index), error);
    if (error) return fail(UpdateError::disk("stage: " + system_text(error)));
    progress = piece.length;
    return {};
  }
  return fail(std::move(last_error));
}

// The reason the C library left for the stream operation that just failed.
std::error_code stream_error(std::errc fallback) {
  if (errno != 0) return {errno, std::generic_category()};
  return std::make_error_code(fallback);
}

// Appends c0, c1, ... into `out`, hashing the bytes as they are written.
std::error_code append_pieces(const StagePaths& paths, std::size_t piece_count, std::ofstream& out,
                              Sha256Hasher& hasher) {
  char buffer[kCopyBuffer];
  for (std::size_t i = 0; i < piece_count; ++i) {
    errno = 0;
    std::ifstream in(paths.piece(i), std::ios::binary);
    if (!in) return stream_error(std::errc::no_such_file_or_directory);
    for (;;) {
      errno = 0;
      in.read(buffer, sizeof buffer);
      if (in.bad()) return stream_error(std::errc::io_error);
      if (in.gcount() == 0) break;
      hasher.update(buffer, static_cast<std::size_t>(in.gcount()));
      errno = 0;
      if (!out.write(buffer, in.gcount())) return stream_error(std::errc::io_error);
    }
  }
  return {};
}

// Writes the pieces into sha.part and gives it its final name when its hash is right.
Result<void, UpdateError> assemble(const FileEntry& entry, const StagePaths& paths,
                                   std::size_t piece_count) {
  const auto disk_error = [&](const std::error_code& error) {
    return fail(UpdateError::disk(entry.path + ": " + system_text(error)));
  };
  Sha256Hasher hasher;
  {
    errno = 0;
    std::ofstream out(paths.whole_part, std::ios::binary | std::ios::trunc);
    if (!out) return disk_error(stream_error(std::errc::io_error));
    if (const std::error_code error = append_pieces(paths, piece_count, out, hasher)) {
      return disk_error(error);
    }
    errno = 0;
    out.close();
    if (!out) return disk_error(stream_error(std::errc::io_error));
  }
  if (hasher.finish() != entry.sha256) {
    remove_quietly(paths.whole_part);
    static_cast<void>(platform::remove_tree(paths.piece_folder));
    return fail(UpdateError::corrupt(entry.path));
  }
  if (const std::error_code error = move_replacing(paths.whole_part, paths.verified)) {
    return disk_error(error);
  }
  static_cast<void>(platform::remove_tree(paths.piece_folder));
  return {};
}

// The whole-file way for a server that answers ranges with the whole file. The verified pieces
// are no longer needed once it succeeds.
Result<void, UpdateError> download_whole_instead(const DownloadContext& context,
                                                 const FileEntry& entry, const StagePaths& paths) {
  auto whole = download_whole(context, entry, paths);
  if (whole) static_cast<void>(platform::remove_tree(paths.piece_folder));
  return whole;
}

}  // namespace

Result<void, UpdateError> download_pieces(const DownloadContext& context, const FileEntry& entry,
                                          const StagePaths& paths) {
  std::error_code error;
  std::filesystem::create_directories(paths.piece_folder, error);
  if (error) {
    return fail(UpdateError::disk("create the piece folder: " + system_text(error)));
  }
  const bool has_old_whole = regular_file_size(paths.whole_part).has_value();
  const std::uint64_t chunk = *entry.chunk;
  const std::size_t piece_count = entry.chunks.size();
  const std::string url = file_address(context.manifest_url, entry.sha256);
  SharedState shared(piece_count);

  const auto worker = [&] {
    while (!shared.stop) {
      const std::size_t index = shared.next.fetch_add(1);
      if (index >= piece_count) return;
      const std::uint64_t start = index * chunk;
      const Piece piece{index, start, std::min(start + chunk, entry.size) - start,
                        entry.chunks[index]};
      if (piece_already_verified(paths, piece) ||
          (has_old_whole && salvage_from_whole(paths.whole_part, paths, piece))) {
        shared.progress[index] = piece.length;
        ++shared.finished;
        continue;
      }
      auto fetched = fetch_piece(context, entry, paths, piece, piece_count, url, shared);
      if (fetched) {
        ++shared.finished;
      } else {
        shared.record_failure(std::move(fetched).error());
      }
    }
  };

  const std::size_t thread_count =
      std::min<std::uint64_t>(std::max<std::uint64_t>(context.options.workers, 1), piece_count);
  {
    std::vector<std::jthread> threads;
    threads.reserve(thread_count);
    for (std::size_t i = 0; i < thread_count; ++i) threads.emplace_back(worker);
    for (;;) {
      report_bytes(context, context.done_before + shared.progress_sum());
      if (shared.stop || shared.finished == piece_count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
  }
  if (shared.ranges_ignored) return download_whole_instead(context, entry, paths);
  if (shared.first_error) return fail(std::move(*shared.first_error));
  auto assembled = assemble(entry, paths, piece_count);
  if (!assembled) return assembled;
  report_bytes(context, context.done_before + entry.size);
  return {};
}

}  // namespace quarnel::download_detail

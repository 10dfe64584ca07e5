#include <chrono>
#include <memory>

#include "chunked/download_internal.h"
#include "common/file_text.h"
#include "platform/files/positional_file.h"
#include "sha256/sha256_file.h"

namespace quarnel::download_detail {
namespace {

constexpr std::size_t kReadBlock = 1048576;
// How often progress is reported while the bytes arrive.
constexpr std::chrono::milliseconds kReportInterval(40);

// One attempt's target: the bytes held from earlier attempts are hashed once when it opens,
// each new byte is hashed as it arrives and written once at its place, and nothing past the
// listed size is ever written.
class WholeTarget {
 public:
  WholeTarget(platform::PositionalFile file, std::uint64_t size)
      : file_(std::move(file)), size_(size) {}

  // Hashes what the file already holds; an error of the disk.
  std::error_code hash_held(std::uint64_t held) {
    const auto block = std::make_unique<char[]>(kReadBlock);
    while (held_ < held) {
      const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(held - held_, kReadBlock));
      auto got = file_.read_at(held_, block.get(), want);
      if (!got) return got.error();
      if (*got != want) return std::make_error_code(std::errc::io_error);
      hasher_.update(block.get(), want);
      held_ += want;
    }
    return {};
  }
  void take(std::string_view bytes) {
    if (write_error_) return;
    bytes = bytes.substr(
        0, static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), size_ - held_)));
    write_error_ = file_.write_at(held_, bytes.data(), bytes.size());
    if (write_error_) return;
    hasher_.update(bytes.data(), bytes.size());
    held_ += bytes.size();
  }
  std::uint64_t held() const { return held_; }
  std::error_code write_error() const { return write_error_; }
  std::string digest() { return hasher_.finish(); }
  platform::PositionalFile& file() { return file_; }

 private:
  platform::PositionalFile file_;
  std::uint64_t size_;
  std::uint64_t held_ = 0;
  std::error_code write_error_;
  Sha256Hasher hasher_;
};

}  // namespace

Result<void, UpdateError> download_whole(const DownloadContext& context, const FileEntry& entry,
                                         const StagePaths& paths) {
  const std::filesystem::path& part = paths.whole_part;
  const std::string url = file_address(context.manifest_url, entry.sha256);
  const auto disk_error = [&](const std::error_code& error) {
    return fail(UpdateError::disk(entry.path + ": " + system_text(error)));
  };
  UpdateError last_error = UpdateError::download(entry.path, "no attempt was made");
  std::error_code folder_error;
  std::filesystem::create_directories(part.parent_path(), folder_error);
  if (folder_error) return fail(UpdateError::disk("stage: " + system_text(folder_error)));

  for (std::uint32_t attempt = 0; attempt <= context.options.retries; ++attempt) {
    if (!pause_before(context, attempt)) break;
    std::uint64_t held = regular_file_size(part).value_or(0);
    if (held > entry.size) {
      remove_quietly(part);
      held = 0;
    }
    auto file = platform::PositionalFile::open(part);
    if (!file) return disk_error(file.error());
    WholeTarget target(std::move(*file), entry.size);
    if (const std::error_code error = target.hash_held(held)) return disk_error(error);
    // A missing target is never taken for a complete empty file: an empty one is fetched.
    if (held < entry.size || entry.size == 0) {
      auto last_report = std::chrono::steady_clock::now();
      const auto fetched = context.transport.stream_file(
          url, held, entry.size,
          [&](std::string_view bytes) {
            target.take(bytes);
            if (const auto now = std::chrono::steady_clock::now();
                now - last_report >= kReportInterval) {
              last_report = now;
              report_bytes(context, context.done_before + target.held());
            }
          },
          context.stop);
      if (const std::error_code error = target.write_error()) return disk_error(error);
      if (!fetched) {
        last_error = download_failure(entry.path, fetched.error());
        // The server would send the next attempt to the same address.
        if (fetched.error().insecure_redirect) break;
        if (fetched.error().range_ignored) {
          // Nothing of that answer can be resumed from.
          static_cast<void>(target.file().close());
          remove_quietly(part);
        }
        continue;
      }
    }
    report_bytes(context, context.done_before + target.held());
    if (target.held() != entry.size) {
      last_error = UpdateError::download(entry.path, std::to_string(target.held()) + " of " +
                                                         std::to_string(entry.size) + " bytes");
      continue;
    }
    if (target.digest() != entry.sha256) {
      static_cast<void>(target.file().close());
      remove_quietly(part);
      last_error = UpdateError::corrupt(entry.path);
      continue;
    }
    if (const std::error_code error = target.file().close()) return disk_error(error);
    if (const std::error_code error = move_replacing(part, paths.verified)) {
      return disk_error(error);
    }
    return {};
  }
  return fail(std::move(last_error));
}

}  // namespace quarnel::download_detail

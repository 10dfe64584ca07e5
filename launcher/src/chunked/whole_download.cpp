#include "chunked/download_internal.h"
#include "common/file_text.h"
#include "selfupdate/hash/sha256_file.h"

namespace quarnel::download_detail {

Result<void, UpdateError> download_whole(const DownloadContext& context, const FileEntry& entry,
                                         const StagePaths& paths) {
  const std::filesystem::path& target = paths.whole_part;
  const std::string url = file_address(context.manifest_url, entry.sha256);
  const auto disk_error = [&](const std::error_code& error) {
    return fail(UpdateError::disk(entry.path + ": " + system_text(error)));
  };
  UpdateError last_error = UpdateError::download(entry.path, "no attempt was made");
  // curl writes into the folder but does not create it.
  std::error_code folder_error;
  std::filesystem::create_directories(target.parent_path(), folder_error);
  if (folder_error) return fail(UpdateError::disk("stage: " + system_text(folder_error)));

  for (std::uint32_t attempt = 0; attempt <= context.options.retries; ++attempt) {
    if (!pause_before(context, attempt)) break;
    std::optional<std::uint64_t> held = regular_file_size(target);
    if (held.value_or(0) > entry.size) {
      remove_quietly(target);
      held.reset();
    }
    // A missing target is never taken for a complete empty file.
    if (held == entry.size) {
      // Complete already (an earlier run, or a batch of small files): only to be verified.
      report_bytes(context, context.done_before + entry.size);
    } else {
      const auto fetched = context.transport.download(
          url, target, entry.size,
          [&](std::uint64_t bytes) { report_bytes(context, context.done_before + bytes); },
          context.stop);
      if (!fetched) {
        last_error = UpdateError::download(entry.path, fetched.error().message);
        continue;
      }
    }
    held = regular_file_size(target);
    if (held != entry.size) {
      const std::uint64_t size = held.value_or(0);
      if (size > entry.size) remove_quietly(target);
      last_error = UpdateError::download(
          entry.path, std::to_string(size) + " of " + std::to_string(entry.size) + " bytes");
      continue;
    }
    const auto digest = sha256_file(target);
    if (!digest) return disk_error(digest.error());
    if (*digest != entry.sha256) {
      remove_quietly(target);
      last_error = UpdateError::corrupt(entry.path);
      continue;
    }
    if (const std::error_code error = move_replacing(target, paths.verified)) {
      return disk_error(error);
    }
    return {};
  }
  return fail(std::move(last_error));
}

}  // namespace quarnel::download_detail

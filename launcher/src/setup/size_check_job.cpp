/*
 * Sums the native file sizes in the main client's manifest and sends the total, or the error, from
 * a job.
 */
#include "setup/size_check_job.h"

namespace quarnel {

SizeResult check_install_size(const LauncherConfig& config, const FetchFn& fetch) {
  // The first run installs the main client.
  const auto fetched = fetch_manifest(main_client(config), fetch);
  if (!fetched) return fetched.error();
  const SignedManifest& manifest = fetched->manifest;
  // The signer is passed on even without a total, since it does not depend on the file list.
  if (!manifest.native) return SizeDone{std::nullopt, fetched->signer};
  std::uint64_t total = 0;
  for (const FileEntry& file : manifest.native->files) total += file.size;
  return SizeDone{total, fetched->signer};
}

Job start_size_check(LauncherConfig config, FetchFn fetch,
                     std::shared_ptr<Channel<SizeResult>> reply, const JobStarter& start) {
  // The work holds its own share of the channel, because it can outlive this call.
  return start_job_or(
      start,
      [config = std::move(config), fetch = std::move(fetch), reply](std::stop_token) {
        reply->send(check_install_size(config, fetch));
      },
      [&reply](const std::string& reason) {
        reply->send(UpdateError::disk("start the size check: " + reason));
      });
}

}  // namespace quarnel

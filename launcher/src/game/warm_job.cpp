/*
 * Reads the game program and the packs of a client folder ahead of the game and drops the data.
 * The file list is complete before the first read, and the job started here walks it in order.
 * File errors are not reported; they show only as a smaller byte count.
 */
#include "game/warm_job.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "common/path_text.h"
#include "common/text.h"

namespace quarnel {
namespace {

constexpr std::size_t kReadSize = 4194304;
constexpr std::uint64_t kMostBytes = 4294967295;

bool is_pack_name(const std::string& name) {
  // At least one character before the dot.
  return is_plain_file_name(name) && name.size() > 5 && ends_with_ignoring_case(name, ".pack");
}

bool is_regular(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::vector<std::filesystem::path> warm_file_list(const ClientTarget& client) {
  std::vector<std::filesystem::path> files;
  if (is_plain_file_name(client.game) && is_regular(client.folder / client.game)) {
    files.push_back(client.folder / client.game);
  }
  std::vector<std::string> packs;
  std::error_code error;
  // With the error-code forms a missing folder gives no packs instead of an exception, and an
  // error midway keeps the names found so far.
  for (std::filesystem::directory_iterator it(client.folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = display_path(it->path().filename());
    if (is_pack_name(name) && is_regular(it->path())) packs.push_back(name);
  }
  // Directory iteration has no set order; sorting makes it the same each time.
  std::sort(packs.begin(), packs.end());
  for (const std::string& name : packs) files.push_back(client.folder / name);
  return files;
}

std::uint64_t run_warm_job(const ClientTarget& client, const std::atomic<bool>& cancel) {
  std::vector<char> buffer(kReadSize);
  std::uint64_t total = 0;
  for (const auto& path : warm_file_list(client)) {
    std::ifstream file(path, std::ios::binary);
    // The limit is tested between reads, so the total can pass it by up to one buffer. A short
    // last read ends the loop but still counts: 5 MiB is read as 4194304 and then 1048576 bytes.
    while (file && !cancel && total <= kMostBytes) {
      file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      total += static_cast<std::uint64_t>(file.gcount());
    }
    if (cancel || total > kMostBytes) break;
  }
  return total;
}

// The job dereferences `cancel`, so it must not be null, and shares it so that the flag outlives
// the caller. The stop token is ignored; only the flag ends the reading early.
Job start_warm_job(ClientTarget client, std::shared_ptr<std::atomic<bool>> cancel,
                   const JobStarter& start) {
  // Without a thread the warm step, only a head start for the game, is skipped.
  return start_job_or(
      start,
      [client = std::move(client), cancel = std::move(cancel)](std::stop_token) {
        static_cast<void>(run_warm_job(client, *cancel));  // the byte count is for tests
      },
      [](const std::string&) {});
}

}  // namespace quarnel

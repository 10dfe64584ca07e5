/*
 * Waits for files that other programs hold and makes an error of the first one still held at the
 * end. The files are taken in order, and the system is asked only through the probe's two
 * functions.
 */
#include "install/held_file_check.h"

#include "common/file_text.h"
#include "install/stopped_update.h"
#include "platform/files/file_moves.h"

namespace quarnel {

HeldFileProbe system_held_file_probe() {
  return HeldFileProbe{
      [](const std::filesystem::path& path, std::chrono::steady_clock::time_point deadline,
         std::stop_token stop, const platform::HeldFileWaiting& waiting) {
        return platform::wait_until_movable(path, deadline, stop, waiting);
      },
      [](const std::filesystem::path& path) { return platform::file_holders(path); }};
}

Result<void, UpdateError> check_nothing_held(
    std::span<const FileToFree> files, std::stop_token stop,
    const std::function<void(const std::string& shown)>& waiting, const HeldFileProbe& probe) {
  const auto deadline = std::chrono::steady_clock::now() + platform::kHeldFileWait;
  for (const FileToFree& file : files) {
    // Set anew for each file, so repeated calls during one wait announce the file once.
    bool told = false;
    const auto tell = [&](std::uint32_t) {
      if (waiting && !told) waiting(file.shown);
      told = true;
    };
    // One deadline for all: a game that holds many files costs one wait, not one per file.
    const platform::RetryResult freed = probe.wait(file.path, deadline, stop, tell);
    // Tested before the error, so a stop is not reported as a held file.
    if (freed.stopped) return fail(stopped_update());
    // A file that came free and one that fails without being held both let the check go on.
    if (!freed.error || !freed.held) continue;
    // The holders are looked up only now, after the wait has failed.
    return fail(UpdateError::file_held(file.shown, platform::holders_text(probe.holders(file.path)),
                                       file.shown + ": " + system_text(freed.error)));
  }
  return {};
}

}  // namespace quarnel

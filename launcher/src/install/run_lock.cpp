/*
 * Polls for the update lock of a data folder until it is taken, the wait runs out or a stop is
 * requested. Only a lock held by another run is retried; any other error ends the wait at once.
 */
#include "install/run_lock.h"

#include "common/file_text.h"
#include "common/job.h"
#include "install/stopped_update.h"

namespace quarnel {
namespace {

constexpr std::string_view kLockStep = "lock the launcher folder: ";
constexpr std::string_view kBusy = "another launcher is updating this game folder";
constexpr std::chrono::milliseconds kRetry(50);

std::string busy_detail() { return std::string(kLockStep) + std::string(kBusy); }

}  // namespace

Result<platform::FolderLock, UpdateError> lock_for_update(const DataFolder& data,
                                                          std::chrono::milliseconds wait,
                                                          std::stop_token stop) {
  // The steady clock keeps the wait unaffected by changes to the system time.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    // One try at a time, so that a stop request is seen while another run holds the folder.
    auto lock = platform::FolderLock::try_acquire(data.path(), DataFolder::kUpdateLockName);
    if (lock) return std::move(*lock);
    if (lock.error() != std::errc::resource_unavailable_try_again) {
      return fail(UpdateError::disk(std::string(kLockStep) + system_text(lock.error())));
    }
    // Checked after the try, so a wait of zero still gets one. A wait of 120 ms gives tries near
    // 0, 50, 100 and 150 ms.
    if (std::chrono::steady_clock::now() >= deadline) {
      return fail(UpdateError::disk(busy_detail()).because(UpdateError::Cause::folder_busy));
    }
    if (wait_unless_stopped(stop, kRetry)) return fail(stopped_update());
  }
}

bool is_folder_busy(const UpdateError& error) {
  return error.cause == UpdateError::Cause::folder_busy;
}

}  // namespace quarnel

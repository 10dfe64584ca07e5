#include "install/run_lock.h"

#include "common/file_text.h"

namespace quarnel {
namespace {

constexpr std::string_view kLockStep = "lock the launcher folder: ";
constexpr std::string_view kBusy = "another launcher is updating this game folder";

std::string busy_detail() { return std::string(kLockStep) + std::string(kBusy); }

}  // namespace

Result<platform::FolderLock, UpdateError> lock_for_update(const DataFolder& data,
                                                          std::chrono::milliseconds wait) {
  auto lock = platform::FolderLock::acquire(data.path(), DataFolder::kUpdateLockName, wait);
  if (lock) return std::move(*lock);
  if (lock.error() == std::errc::resource_unavailable_try_again) {
    return fail(UpdateError::disk(busy_detail()));
  }
  return fail(UpdateError::disk(std::string(kLockStep) + system_text(lock.error())));
}

bool is_folder_busy(const UpdateError& error) {
  return error.kind == UpdateError::Kind::Disk && error.text == busy_detail();
}

}  // namespace quarnel

#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "common/result.h"
#include "platform/files/file_handle.h"

namespace quarnel::platform {

// An exclusive lock on a folder, between processes and between threads alike, until the value is
// dropped. The system lets go of it when the process ends, however it ends, so a killed run never
// leaves the folder locked. Deleting files cannot undo it: on Windows it is held through the lock
// file `name` inside the folder, which cannot be deleted while a launcher has it open (so it goes
// with the folder only once the lock is dropped); elsewhere the folder itself is locked, and a
// folder removed and made again while waiting is locked anew.
class FolderLock {
 public:
  // Takes the lock without waiting: fails with std::errc::resource_unavailable_try_again while
  // another holder has it (the caller decides how long to try again, and can stop meanwhile).
  // Other errors are the system's reason the folder or lock file could not be opened or locked.
  static Result<FolderLock, std::error_code> try_acquire(const std::filesystem::path& folder,
                                                         std::string_view name);

  FolderLock(FolderLock&& other) noexcept = default;
  FolderLock& operator=(FolderLock&& other) noexcept = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() = default;

  // Whether `folder` still names the folder this lock holds: false once it was deleted (and
  // perhaps made again) under the lock, which only systems that let open files go allow.
  bool still_holds(const std::filesystem::path& folder) const;

 private:
  explicit FolderLock(std::intptr_t handle) : handle_(handle) {}

  FileHandle handle_;
};

}  // namespace quarnel::platform

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/folder_lock.h"
#include "platform/files/folder_lock_attempt_posix.h"

namespace quarnel::platform {
namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

}  // namespace

Result<bool, std::error_code> folder_still_at_path(int fd, const std::filesystem::path& folder) {
  struct stat open_one {};
  struct stat at_path {};
  if (::fstat(fd, &open_one) != 0) return fail(last_error());
  if (::stat(folder.c_str(), &at_path) != 0) {
    if (errno == ENOENT) return false;
    return fail(last_error());
  }
  return open_one.st_dev == at_path.st_dev && open_one.st_ino == at_path.st_ino;
}

Result<FolderLockAttempt, std::error_code> try_lock_open_folder(
    int fd, const std::filesystem::path& folder) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return FolderLockAttempt::held_elsewhere;
    return fail(last_error());
  }
  const auto same = folder_still_at_path(fd, folder);
  if (!same) return fail(same.error());
  return *same ? FolderLockAttempt::taken : FolderLockAttempt::replaced;
}

// The folder itself is locked, not a file inside it, so deleting a file cannot undo the lock.
// `name` is the lock file of the systems that need one.
Result<FolderLock, std::error_code> FolderLock::try_acquire(const std::filesystem::path& folder,
                                                            std::string_view /*name*/) {
  for (;;) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail(last_error());
    // flock belongs to the open file, so a second opening in this very process is held off too.
    FolderLock lock(fd);
    const auto taken = try_lock_open_folder(fd, folder);
    if (!taken) return fail(taken.error());
    if (*taken == FolderLockAttempt::taken) return lock;
    if (*taken == FolderLockAttempt::held_elsewhere) {
      return fail(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    // A replaced folder is opened again at once.
  }
}

bool FolderLock::still_holds(const std::filesystem::path& folder) const {
  const auto same = folder_still_at_path(static_cast<int>(handle_.get()), folder);
  return !same || *same;
}

}  // namespace quarnel::platform

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/folder_lock.h"

namespace quarnel::platform {
namespace {

constexpr std::chrono::milliseconds kPoll{50};

std::error_code last_error() { return {errno, std::generic_category()}; }

}  // namespace

Result<FolderLock, std::error_code> FolderLock::acquire(const std::filesystem::path& folder,
                                                        std::string_view name,
                                                        std::chrono::milliseconds wait) {
  const std::filesystem::path file = folder / name;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return fail(last_error());
  FolderLock lock(fd);
  // flock belongs to the open file, so a second opening in this very process is held off too.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return fail(last_error());
    if (std::chrono::steady_clock::now() >= deadline) {
      return fail(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    std::this_thread::sleep_for(kPoll);
  }
  return lock;
}

void FolderLock::release() {
  // Closing the file lets go of the lock; the file itself stays for the next holder.
  static_cast<void>(handle_.close());
}

}  // namespace quarnel::platform

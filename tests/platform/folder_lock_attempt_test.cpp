// The step between opening the folder and locking it, where an uninstall may swap the folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>

#include "platform/files/folder_lock_attempt_posix.h"
#include "temp_folder.h"

namespace quarnel::platform {
namespace {

TEST(FolderLockAttempt, TakesOnlyTheFolderThePathStillNames) {
  const struct {
    const char* what;
    // Runs between the opening and the lock; `other` is a second opening of the folder.
    std::function<void(const std::filesystem::path& folder, int other)> meanwhile;
    FolderLockAttempt expected;
  } cases[] = {
      {"nothing happens", [](const auto&, int) {}, FolderLockAttempt::taken},
      {"another opening holds it", [](const auto&, int other) { ::flock(other, LOCK_EX); },
       FolderLockAttempt::held_elsewhere},
      {"removed and made again",
       [](const auto& folder, int) {
         std::filesystem::rename(folder, folder.string() + ".gone");
         std::filesystem::create_directory(folder);
       },
       FolderLockAttempt::replaced},
      {"removed", [](const auto& folder, int) { std::filesystem::remove(folder); },
       FolderLockAttempt::replaced},
  };
  for (const auto& c : cases) {
    TempFolder root;
    const auto folder = root.path() / "game";
    std::filesystem::create_directory(folder);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int other = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_GE(other, 0);
    c.meanwhile(folder, other);
    const auto attempt = try_lock_open_folder(fd, folder);
    ASSERT_TRUE(attempt) << c.what << ": " << attempt.error().message();
    EXPECT_EQ(*attempt, c.expected) << c.what;
    ::close(other);
    ::close(fd);
  }
}

}  // namespace
}  // namespace quarnel::platform

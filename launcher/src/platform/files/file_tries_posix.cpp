#include "platform/files/file_tries.h"

namespace quarnel::platform {

FileTry try_move(const std::filesystem::path& from, const std::filesystem::path& to) {
  FileTry answer;
  std::filesystem::rename(from, to, answer.error);
  return answer;
}

FileTry try_delete(const std::filesystem::path& path) {
  FileTry answer;
  if (!std::filesystem::remove(path, answer.error) && !answer.error) {
    answer.error = std::make_error_code(std::errc::no_such_file_or_directory);
  }
  return answer;
}

FileTry try_open_for_delete(const std::filesystem::path& path) {
  FileTry answer;
  // Open files can be renamed and deleted here: only a missing path is in the way.
  static_cast<void>(std::filesystem::symlink_status(path, answer.error));
  return answer;
}

}  // namespace quarnel::platform

/*
 * Deletes a tree depth first, working from open folder descriptors rather than full paths below
 * the root. Each folder is listed, its entries are removed, and only then is the folder itself
 * removed. One error code travels by reference through the whole recursion, which carries on after
 * a failure.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/remove_tree.h"

namespace quarnel::platform {
namespace {

// Later errors are often only consequences: if a file cannot be deleted, its folder then fails as
// not empty, and the caller should see the file's error.
void keep_first(std::error_code& first, int error) {
  if (!first) first = std::error_code(error, std::generic_category());
}

// The names in an open folder, without "." and "..". The folder's own descriptor stays open.
std::vector<std::string> folder_names(int folder, std::error_code& first) {
  std::vector<std::string> names;
  // closedir closes the descriptor it was given, so the listing gets a duplicate and `folder`
  // stays usable for the deletions.
  const int listing_fd = ::dup(folder);
  if (listing_fd < 0) {
    keep_first(first, errno);
    return names;
  }
  DIR* listing = ::fdopendir(listing_fd);
  if (listing == nullptr) {
    keep_first(first, errno);
    ::close(listing_fd);
    return names;
  }
  while (const dirent* entry = ::readdir(listing)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names.emplace_back(entry->d_name);
  }
  ::closedir(listing);
  return names;
}

// Deletes everything inside the open folder. Each entry is examined and opened relative to its
// folder's descriptor with O_NOFOLLOW, so a link swapped in for a folder is never entered.
void empty_folder(int folder, std::error_code& first) {
  // The names are collected before the first deletion, so removing entries cannot disturb a
  // listing in progress.
  for (const std::string& name : folder_names(folder, first)) {
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      // An entry that vanished in the meantime is already in the wanted state.
      if (errno != ENOENT) keep_first(first, errno);
      continue;
    }
    if (!S_ISDIR(info.st_mode)) {
      if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT) keep_first(first, errno);
      continue;
    }
    const int child =
        ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child < 0) {
      keep_first(first, errno);
      continue;
    }
    // Each level of nesting keeps one descriptor open until its subtree is done.
    empty_folder(child, first);
    ::close(child);
    if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) {
      keep_first(first, errno);
    }
  }
}

}  // namespace

std::error_code remove_tree(const std::filesystem::path& path) {
  struct stat info {};
  // lstat looks at the link itself, so a path that is a link gets unlinked below and its target
  // stays.
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return {};
    return {errno, std::generic_category()};
  }
  if (!S_ISDIR(info.st_mode)) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return {errno, std::generic_category()};
    return {};
  }
  std::error_code first;
  const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return {errno, std::generic_category()};
  empty_folder(folder, first);
  ::close(folder);
  if (::rmdir(path.c_str()) != 0 && errno != ENOENT) keep_first(first, errno);
  return first;
}

}  // namespace quarnel::platform

/*
 * Runs the single tries of file_tries.h under retry_while_held, passing on the stop token and the
 * waiting callback. move_path and delete_path set their own deadline and hand back only the error.
 * wait_until_movable takes the caller's deadline and hands back the whole result, without moving
 * or deleting anything.
 */
#include "platform/files/file_moves.h"

#include "platform/files/file_tries.h"

namespace quarnel::platform {
namespace {

// Steady time, so a change of the system's date cannot stretch or cut the wait.
std::chrono::steady_clock::time_point wait_from_now() {
  return std::chrono::steady_clock::now() + kHeldFileWait;
}

}  // namespace

std::error_code move_path(const std::filesystem::path& from, const std::filesystem::path& to,
                          std::stop_token stop, const HeldFileWaiting& waiting) {
  return retry_while_held([&] { return try_move(from, to); }, wait_from_now(), stop,
                          system_retry_clock(), waiting)
      .error;
}

std::error_code delete_path(const std::filesystem::path& path, std::stop_token stop,
                            const HeldFileWaiting& waiting) {
  return retry_while_held([&] { return try_delete(path); }, wait_from_now(), stop,
                          system_retry_clock(), waiting)
      .error;
}

RetryResult wait_until_movable(const std::filesystem::path& path,
                               std::chrono::steady_clock::time_point deadline, std::stop_token stop,
                               const HeldFileWaiting& waiting) {
  return retry_while_held([&] { return try_open_for_delete(path); }, deadline, stop,
                          system_retry_clock(), waiting);
}

}  // namespace quarnel::platform

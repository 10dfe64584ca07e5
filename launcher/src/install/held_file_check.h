#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "common/result.h"
#include "common/update_error.h"
#include "platform/files/file_holders.h"
#include "platform/files/held_file_retry.h"

namespace quarnel {

// A file that is about to be moved or deleted, and its name in messages.
struct FileToFree {
  std::filesystem::path path;
  std::string shown;
};

// How the check asks the system; tests put their own.
struct HeldFileProbe {
  // Waits until the path could be moved, at most until the deadline (platform::wait_until_movable).
  std::function<platform::RetryResult(const std::filesystem::path&,
                                      std::chrono::steady_clock::time_point, std::stop_token,
                                      const platform::HeldFileWaiting&)>
      wait;
  std::function<std::vector<platform::FileHolder>(const std::filesystem::path&)> holders;
};

HeldFileProbe system_held_file_probe();

// Makes sure that no other program holds any of the files, before anything is moved: a held
// file is waited for, all of them together for at most platform::kHeldFileWait. The first file
// still held then is the error (Disk, cause file_held) with its shown name, the programs that
// hold it where the system can tell, and "name: system text" as its detail. A stop request
// ends the wait as a stopped update. Files that cannot be opened for another reason are left
// to the move itself, which reports them as it always has. `waiting` hears the shown name of
// each file the check has to wait for, once.
Result<void, UpdateError> check_nothing_held(
    std::span<const FileToFree> files, std::stop_token stop,
    const std::function<void(const std::string& shown)>& waiting = {},
    const HeldFileProbe& probe = system_held_file_probe());

}  // namespace quarnel

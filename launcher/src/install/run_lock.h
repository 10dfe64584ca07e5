#pragma once

#include <chrono>
#include <filesystem>
#include <stop_token>

#include "common/result.h"
#include "common/update_error.h"
#include "config/data_folder.h"
#include "platform/files/folder_lock.h"

namespace quarnel {

// Takes the data folder of a client for one update run, waiting up to `wait` while another run
// (in this or another process) holds it. A folder still held after the wait is the Disk error
// "lock the launcher folder: another launcher is updating this game folder"; a lock file that
// cannot be made or locked is "lock the launcher folder: reason". A stop request ends the wait
// with stopped_update().
Result<platform::FolderLock, UpdateError> lock_for_update(const DataFolder& data,
                                                          std::chrono::milliseconds wait,
                                                          std::stop_token stop = {});

// Whether the run failed because another run held the folder: nothing of the game may be started
// then, since its files may be moving.
bool is_folder_busy(const UpdateError& error);

}  // namespace quarnel

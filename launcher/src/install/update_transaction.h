#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "chunked/download_options.h"
#include "common/result.h"
#include "common/update_error.h"
#include "common/update_progress.h"
#include "config/client_target.h"
#include "install/stopped_update.h"
#include "net/transport.h"

namespace quarnel {

struct UpdateOptions {
  bool launcher_only = false;    // only bring the launcher program up to date
  bool allow_dev_unity = false;  // a Unity release marked "dev" may be installed
  bool verify = false;           // ignore the hash cache and hash every listed file
  DownloadOptions download;
  // How long a run waits while another run works on the same client folder.
  std::chrono::milliseconds lock_wait{5000};
  // A stop request ends the run soon: the running transfers end and nothing further is fetched
  // or moved. A swap under way is finished or undone first.
  std::stop_token stop;
};

struct UpdateOutcome {
  std::optional<std::uint64_t> package;  // absent when the manifest has no native list
  std::vector<std::string> installed;    // in the order of the move
  std::vector<std::string> removed;
  std::string game;
  std::uint64_t version = 0;
  std::uint64_t downloaded = 0;  // total size of the files that were to be downloaded
  bool launcher_staged = false;

  bool operator==(const UpdateOutcome&) const = default;
};

// Brings one client's folder to the state of the signed manifest, as one transaction: either
// every new file is in place, or the old files are back, or the journal tells the next run how
// to put them back. Runs on the caller's thread; progress goes to `progress`. The client's data
// folder is locked for the whole run (see lock_for_update), so runs on one folder never overlap.
// A run that a stop request ended fails with stopped_update().
Result<UpdateOutcome, UpdateError> run_update(const ClientTarget& client,
                                              const std::filesystem::path& launcher_program,
                                              const UpdateOptions& options, Transport& transport,
                                              const ProgressReceiver& progress);

}  // namespace quarnel

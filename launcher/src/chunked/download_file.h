#pragma once

#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>

#include "chunked/download_options.h"
#include "common/result.h"
#include "common/update_error.h"
#include "common/update_progress.h"
#include "config/data_folder.h"
#include "manifest/native_list.h"
#include "net/transport.h"

namespace quarnel {

// What one file download needs to know about the run it belongs to.
struct DownloadContext {
  Transport& transport;
  DownloadOptions options;
  std::string manifest_url;
  DataFolder data;                // of the client being updated
  std::uint64_t done_before = 0;  // bytes of the run's files finished before this one
  std::uint64_t total = 0;        // bytes of the whole run
  ProgressReceiver progress;      // receives BytesDone; may be empty
  // The file this download replaces on disk, if any: its pieces that still hash right are
  // copied from it instead of being fetched.
  std::filesystem::path installed = {};
  // What the pieces of the installed file hash to, when known without reading it (cut at the
  // entry's own piece size): its pieces that match are copied without being read or hashed
  // here, as the new file's whole hash covers them.
  std::vector<std::string> installed_pieces = {};
  // Once a stop is requested no further transfer or attempt starts and the running ones end.
  std::stop_token stop = {};
};

// Brings one listed file into the stage folder as stage/<sha256>, verified. Pieces go in
// parallel when the entry is split and the transport takes ranges; anything verified or partly
// received stays on disk for the next attempt. Errors: Download, Corrupt or Disk.
Result<void, UpdateError> download_file(const DownloadContext& context, const FileEntry& entry);

}  // namespace quarnel

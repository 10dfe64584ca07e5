#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace quarnel {

// The status codes of a run.
enum class RunStatus : std::uint8_t {
  CheckingUpdates = 0,
  CheckingFiles = 1,
  Repairing = 2,
  Downloading = 3,
  Installing = 4,
  LauncherReady = 5,
  UpToDate = 6,
  UpdateInstalled = 7,
};

// The messages an update run sends to its progress receiver, in the order of the run.
namespace progress {

struct Status {
  RunStatus code;
  bool operator==(const Status&) const = default;
};
struct BytesDone {
  std::uint64_t done;
  std::uint64_t total;
  bool operator==(const BytesDone&) const = default;
};
struct FilesDone {
  std::uint64_t done;
  std::uint64_t total;
  bool operator==(const FilesDone&) const = default;
};
struct FileStarted {
  std::string path;
  bool operator==(const FileStarted&) const = default;
};
// The install waits for a file that another program has open.
struct WaitingForFile {
  std::string path;
  bool operator==(const WaitingForFile&) const = default;
};

}  // namespace progress

using UpdateProgress = std::variant<progress::Status, progress::BytesDone, progress::FilesDone,
                                    progress::FileStarted, progress::WaitingForFile>;

// Called on the run's own thread only.
using ProgressReceiver = std::function<void(const UpdateProgress&)>;

}  // namespace quarnel

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "common/result.h"
#include "platform/process/process.h"
#include "temp_folder.h"

namespace quarnel {

// A quarnel-devserver process serving a folder on 127.0.0.1 for the length of a test.
class DevServer {
 public:
  // Starts the built server on a free port. `faults` is the text of its fault file (see
  // quarnel-devserver --help); empty for none. The error says why it did not come up.
  static Result<std::unique_ptr<DevServer>, std::string> start(const std::filesystem::path& root,
                                                               const std::string& faults = "");
  ~DevServer();

  std::uint16_t port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by the path, which starts with "/".
  std::string url(const std::string& path) const;
  // How many requests the server has had for the path (GET and HEAD), from its /__stats.
  Result<std::uint64_t, std::string> requests(const std::string& path) const;

 private:
  DevServer(platform::ChildProcess process, std::uint16_t port);

  std::unique_ptr<TempFolder> fault_folder_;
  platform::ChildProcess process_;
  std::uint16_t port_;
};

}  // namespace quarnel

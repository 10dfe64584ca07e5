#pragma once

#include <filesystem>

#include "net/transport.h"

namespace quarnel {

// Runs the curl program once per transfer and waits for it. Holds nothing but the launcher's
// own program path (curl is looked up beside it first), so one value serves every thread.
class CurlTransport : public Transport {
 public:
  explicit CurlTransport(std::filesystem::path launcher_program);

  bool supports_ranges() const override { return true; }
  Result<std::string, TransferError> fetch(const std::string& url) override;
  Result<std::string, TransferError> fetch_limited(const std::string& url,
                                                   std::uint32_t max_seconds,
                                                   std::uint64_t max_bytes) override;
  Result<void, TransferError> download(const std::string& url,
                                       const std::filesystem::path& destination,
                                       const ProgressFn& progress) override;
  Result<void, TransferError> download_range(const std::string& url, std::uint64_t start,
                                             std::uint64_t end,
                                             const std::filesystem::path& destination,
                                             const ProgressFn& progress) override;

 private:
  Result<std::string, TransferError> fetch_with(const std::string& url,
                                                const std::vector<std::string>& arguments);
  // Runs a download child, reporting the destination's size while it runs and once at the end.
  Result<void, TransferError> run_download(const std::vector<std::string>& arguments,
                                           const std::filesystem::path& destination,
                                           const ProgressFn& progress, bool restart_on_refusal);

  std::filesystem::path launcher_program_;
};

}  // namespace quarnel

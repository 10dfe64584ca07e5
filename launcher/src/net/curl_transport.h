#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "net/curl_command.h"
#include "net/range_stream.h"
#include "net/transport.h"
#include "platform/process/process.h"

namespace quarnel {

// Runs the system's curl program once per transfer and waits for it, or ends it early on a stop
// request. Holds nothing but the pace that bounds the time of a download, so one value serves
// every thread.
class CurlTransport : public Transport {
 public:
  explicit CurlTransport(TransferPace pace = {});
  // Runs `curl` (a full path) in place of the system's own: a stand-in for tests.
  CurlTransport(TransferPace pace, std::filesystem::path curl);

  bool supports_ranges() const override { return true; }

 protected:
  // A stop request ends the running curl child the way a transfer past its size is ended.
  Result<std::string, TransferError> do_fetch(const std::string& url,
                                              std::stop_token stop) override;
  Result<std::string, TransferError> do_fetch_limited(const std::string& url,
                                                      std::uint32_t max_seconds,
                                                      std::uint64_t max_bytes,
                                                      std::stop_token stop) override;
  Result<void, TransferError> do_download(const std::string& url,
                                          const std::filesystem::path& destination,
                                          std::uint64_t expected_size, const ProgressFn& progress,
                                          std::stop_token stop) override;
  Result<void, TransferError> do_download_range(const std::string& url, std::uint64_t start,
                                                std::uint64_t end,
                                                const std::filesystem::path& destination,
                                                const ProgressFn& progress,
                                                std::stop_token stop) override;
  Result<void, TransferError> do_stream_range(const std::string& url, std::uint64_t start,
                                              std::uint64_t end, const ByteSink& sink,
                                              std::stop_token stop) override;
  Result<void, TransferError> do_stream_file(const std::string& url, std::uint64_t offset,
                                             std::uint64_t size, const ByteSink& sink,
                                             std::stop_token stop) override;
  Result<void, TransferError> do_stream_ranges(const std::string& url,
                                               const std::vector<ByteRange>& ranges,
                                               const RangeSink& sink,
                                               std::stop_token stop) override;
  Result<void, TransferError> do_stream_batch(const std::vector<BatchFile>& files,
                                              const std::filesystem::path& scratch,
                                              const RangeSink& sink, std::stop_token stop) override;

 private:
  // What run_download is to watch for besides the child's end.
  struct DownloadRun {
    const std::filesystem::path& destination;
    std::uint64_t max_size;  // the child is ended once the destination grows past this
    bool is_range;
  };

  // Runs a child whose standard output goes to `sink` until it ends, ending it early once
  // `should_end` says so or a stop is requested. Gives the ended child.
  Result<platform::ChildProcess, TransferError> run_streamed(
      const std::vector<std::string>& arguments, platform::OutputSink sink,
      const std::function<bool()>& should_end, std::stop_token stop) const;

  // Runs a child whose standard output is split by `splitter`, and gives the stream's outcome.
  Result<void, TransferError> run_split(const std::vector<std::string>& arguments,
                                        RangeStreamSplitter& splitter,
                                        const std::vector<ByteRange>& ranges,
                                        std::stop_token stop) const;

  // Keeps at most `max_bytes` of the body, ending the child as soon as more arrive.
  Result<std::string, TransferError> fetch_with(const std::string& url,
                                                const std::vector<std::string>& arguments,
                                                std::uint64_t max_bytes, std::stop_token stop);
  // Runs a download child, reporting the destination's size while it runs and once at the end.
  Result<void, TransferError> run_download(const std::vector<std::string>& arguments,
                                           const DownloadRun& run, const ProgressFn& progress,
                                           std::stop_token stop);

  Result<platform::ChildProcess, std::error_code> start_curl(
      const std::vector<std::string>& arguments, platform::ChildInput input,
      platform::OutputSink sink = {}) const;

  TransferPace pace_;
  std::optional<std::filesystem::path> curl_;
};

}  // namespace quarnel

#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/transport.h"

namespace quarnel {

// A Transport that answers from canned bytes or errors per address and records every call.
// Downloads write the canned bytes (or the asked range of them) to the destination.
class FakeTransport : public Transport {
 public:
  struct Call {
    std::string operation;  // "fetch", "fetch_limited", "download", "download_range",
                            // "stream_range", "stream_file", "stream_batch"
    std::string url;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint64_t expected_size = 0;  // download and stream_file only
  };

  void serve(const std::string& url, std::string body);
  void fail_with(const std::string& url, TransferError error);
  void set_supports_ranges(bool supports) { supports_ranges_ = supports; }
  // Every range download fails with this error, whatever its address.
  void fail_ranges_with(TransferError error) {
    std::lock_guard lock(mutex_);
    range_error_ = std::move(error);
  }
  // Rewrites the bytes a download or range download is about to write (to serve bad data).
  void set_tamper(std::function<std::string(const Call&, std::string)> tamper) {
    std::lock_guard lock(mutex_);
    tamper_ = std::move(tamper);
  }

  std::vector<Call> calls() const;
  std::size_t count(const std::string& operation) const;

  bool supports_ranges() const override { return supports_ranges_; }

 protected:
  // Every transfer fails as stopped, without answering, once a stop was requested.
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
  // Serves the canned bytes from `offset` on (its "start"), at most size - offset of them.
  Result<void, TransferError> do_stream_file(const std::string& url, std::uint64_t offset,
                                             std::uint64_t size, const ByteSink& sink,
                                             std::stop_token stop) override;
  // Records one "stream_batch" call per file it reaches, with its address and size. Like the
  // real transport, a file that fails, or arrives short or long, ends the stream.
  Result<void, TransferError> do_stream_batch(const std::vector<BatchFile>& files,
                                              const std::filesystem::path& scratch,
                                              const RangeSink& sink, std::stop_token stop) override;

 private:
  Result<std::string, TransferError> answer(const Call& call, std::stop_token stop);
  std::string tampered(const Call& call, std::string bytes);

  mutable std::mutex mutex_;
  std::map<std::string, Result<std::string, TransferError>> answers_;
  std::vector<Call> calls_;
  std::function<std::string(const Call&, std::string)> tamper_;
  std::optional<TransferError> range_error_;
  bool supports_ranges_ = true;
};

}  // namespace quarnel

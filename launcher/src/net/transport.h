#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace quarnel {

// The most bytes a document fetched with Transport::fetch may have.
inline constexpr std::uint64_t kMaxFetchBytes = 4194304;

// The failure of one transfer. http_status is set only for a server answer from 400 to 599.
struct TransferError {
  std::string message;
  std::optional<std::uint16_t> http_status;
  // A range request was answered with the whole file (http_status 200: the server does not
  // honour ranges, so asking again cannot help) or with more bytes than the range holds (no
  // status known: the whole file, or one bad answer).
  bool range_ignored = false;
  // The transfer was cut short because a stop was requested.
  bool stopped = false;
  // The body was larger than the transfer may bring: the server announced as much, or sent it.
  bool too_large = false;
  // The server sent the request on to an address that is not https, which is never followed:
  // asking again leads to the same refusal.
  bool insecure_redirect = false;

  bool operator==(const TransferError&) const = default;
};

// Called with the current size of the destination file, on the thread that runs the transfer.
using ProgressFn = std::function<void(std::uint64_t)>;

// Receives the bytes of a streamed range as they arrive: in order, one call at a time, possibly
// on a thread of the transport's own.
using ByteSink = std::function<void(std::string_view)>;

// The bytes [start, end) of a file.
struct ByteRange {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

// Receives ranges streamed one after another: the bytes of range `index` in order, then
// done(index) once the range came whole with its exact length. done answers whether the
// stream goes on; false ends it after that range.
struct RangeSink {
  std::function<void(std::size_t index, std::string_view bytes)> take;
  std::function<bool(std::size_t index)> done;
};

// One file of a batch: its address and its size.
struct BatchFile {
  std::string url;
  std::uint64_t size = 0;
};

// Every network transfer of the launcher goes through this interface. Each transfer watches its
// stop token: once a stop is requested it ends soon with a TransferError marked stopped.
class Transport {
 public:
  virtual ~Transport() = default;

  // Whether download_range may be used, so that a file can be split into pieces.
  virtual bool supports_ranges() const = 0;
  // A small document (the manifest): at most kMaxFetchBytes and 60 seconds.
  Result<std::string, TransferError> fetch(const std::string& url, std::stop_token stop = {}) {
    return do_fetch(url, stop);
  }
  // A document the launcher can do without, with the caller's own limits.
  Result<std::string, TransferError> fetch_limited(const std::string& url,
                                                   std::uint32_t max_seconds,
                                                   std::uint64_t max_bytes,
                                                   std::stop_token stop = {}) {
    return do_fetch_limited(url, max_seconds, max_bytes, stop);
  }
  // A whole file of `expected_size` bytes to disk, resumed when the destination already holds a
  // beginning of it. The transfer fails as soon as the destination grows past that size.
  Result<void, TransferError> download(const std::string& url,
                                       const std::filesystem::path& destination,
                                       std::uint64_t expected_size, const ProgressFn& progress,
                                       std::stop_token stop = {}) {
    return do_download(url, destination, expected_size, progress, stop);
  }
  // The bytes [start, end) to a file of their own; it fails as soon as more bytes arrive.
  Result<void, TransferError> download_range(const std::string& url, std::uint64_t start,
                                             std::uint64_t end,
                                             const std::filesystem::path& destination,
                                             const ProgressFn& progress,
                                             std::stop_token stop = {}) {
    return do_download_range(url, start, end, destination, progress, stop);
  }
  // The bytes [start, end) handed to `sink` as they arrive, never more than end - start of
  // them; whatever arrived went to the sink, also when the transfer then fails.
  Result<void, TransferError> stream_range(const std::string& url, std::uint64_t start,
                                           std::uint64_t end, const ByteSink& sink,
                                           std::stop_token stop = {}) {
    return do_stream_range(url, start, end, sink, stop);
  }
  // The bytes of a whole file of `size` bytes from `offset` on (a resume when it is above 0),
  // handed to `sink` as they arrive and never more than size - offset of them; whatever arrived
  // went to the sink, also when the transfer then fails. A server that cannot resume there, or
  // that sends more than the file holds, fails marked range_ignored: the caller starts again
  // from nothing.
  Result<void, TransferError> stream_file(const std::string& url, std::uint64_t offset,
                                          std::uint64_t size, const ByteSink& sink,
                                          std::stop_token stop = {}) {
    return do_stream_file(url, offset, size, sink, stop);
  }
  // The ranges in order, over one connection where the transport can, each bounded by its
  // length and time like stream_range. Ranges before the first that did not come whole were
  // passed to done; a failure is that of the first range that did not, and ends the stream.
  Result<void, TransferError> stream_ranges(const std::string& url,
                                            const std::vector<ByteRange>& ranges,
                                            const RangeSink& sink, std::stop_token stop = {}) {
    return do_stream_ranges(url, ranges, sink, stop);
  }
  // Many small whole files one after another, over one connection where the transport can,
  // each from nothing and bounded by its size and time like stream_file. The sink gets them as
  // stream_ranges hands over ranges, file i as index i, and never more than a file's size of
  // bytes for it. Files before the first that did not come whole were passed to done; a failure
  // is that of the first file that did not, and ends the stream; it is marked range_ignored when
  // what the sink got of that file is no beginning of it. `scratch` names a file, in a folder
  // that exists, that the transport may use for the length of the call.
  Result<void, TransferError> stream_batch(const std::vector<BatchFile>& files,
                                           const std::filesystem::path& scratch,
                                           const RangeSink& sink, std::stop_token stop = {}) {
    return do_stream_batch(files, scratch, sink, stop);
  }

 protected:
  virtual Result<std::string, TransferError> do_fetch(const std::string& url,
                                                      std::stop_token stop) = 0;
  virtual Result<std::string, TransferError> do_fetch_limited(const std::string& url,
                                                              std::uint32_t max_seconds,
                                                              std::uint64_t max_bytes,
                                                              std::stop_token stop) = 0;
  virtual Result<void, TransferError> do_download(const std::string& url,
                                                  const std::filesystem::path& destination,
                                                  std::uint64_t expected_size,
                                                  const ProgressFn& progress,
                                                  std::stop_token stop) = 0;
  virtual Result<void, TransferError> do_download_range(const std::string& url, std::uint64_t start,
                                                        std::uint64_t end,
                                                        const std::filesystem::path& destination,
                                                        const ProgressFn& progress,
                                                        std::stop_token stop) = 0;
  virtual Result<void, TransferError> do_stream_range(const std::string& url, std::uint64_t start,
                                                      std::uint64_t end, const ByteSink& sink,
                                                      std::stop_token stop) = 0;
  virtual Result<void, TransferError> do_stream_file(const std::string& url, std::uint64_t offset,
                                                     std::uint64_t size, const ByteSink& sink,
                                                     std::stop_token stop) = 0;
  // One stream_range after another, unless overridden.
  virtual Result<void, TransferError> do_stream_ranges(const std::string& url,
                                                       const std::vector<ByteRange>& ranges,
                                                       const RangeSink& sink, std::stop_token stop);
  virtual Result<void, TransferError> do_stream_batch(const std::vector<BatchFile>& files,
                                                      const std::filesystem::path& scratch,
                                                      const RangeSink& sink,
                                                      std::stop_token stop) = 0;
};

}  // namespace quarnel

/*
 * Streams ranges by one stream_range call each, tagging the bytes with the range's index for the
 * sink, and stops at the first failure or when done answers false.
 */
#include "net/transport.h"

namespace quarnel {

Result<void, TransferError> Transport::do_stream_ranges(const std::string& url,
                                                        const std::vector<ByteRange>& ranges,
                                                        const RangeSink& sink,
                                                        std::stop_token stop) {
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    std::uint64_t received = 0;
    const std::uint64_t length = ranges[i].end - ranges[i].start;
    auto streamed = stream_range(
        url, ranges[i].start, ranges[i].end,
        [&](std::string_view bytes) {
          received += bytes.size();
          sink.take(i, bytes);
        },
        stop);
    if (!streamed) return streamed;
    // A successful stream_range does not prove the length: 3 bytes for [0, 5) fail here as "3 of 5
    // bytes", before done is called.
    if (received != length) {
      return fail(TransferError{
          std::to_string(received) + " of " + std::to_string(length) + " bytes", std::nullopt});
    }
    if (!sink.done(i)) return {};
  }
  return {};
}

}  // namespace quarnel

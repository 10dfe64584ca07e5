#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"
#include "net/transport.h"

namespace quarnel {

// The slowest download the launcher waits for: a transfer of N bytes may take the allowance
// plus N / min_bytes_per_second seconds, so a server that trickles cannot hold a run forever.
struct TransferPace {
  std::uint64_t min_bytes_per_second = 8192;
  std::uint32_t allowance_seconds = 30;
};

// The time limit for a transfer of `bytes` bytes, in whole seconds (rounded up, saturating).
std::uint32_t transfer_time_limit(std::uint64_t bytes, const TransferPace& pace);

// The arguments given to curl for each transfer, after the program name. Each element becomes
// one argument of the child.

// The whole command line of a child: "-q" first, so that no .curlrc of the player's can add
// options to a transfer (curl reads "-q" only as the very first argument), then `arguments`.
std::vector<std::string> without_curlrc(const std::vector<std::string>& arguments);

// The options every transfer of the launcher and of the publisher's tools starts with: errors
// shown but no progress, http and https only, redirects followed to https only, and a bounded
// connect.
std::vector<std::string> safe_transfer_options();

std::vector<std::string> fetch_arguments(const std::string& url);
std::vector<std::string> fetch_limited_arguments(const std::string& url, std::uint32_t max_seconds,
                                                 std::uint64_t max_bytes);
// `resume` when the destination already holds a beginning of the file; curl refuses a body
// announced larger than `max_bytes` (no such bound when it is 0) and stops after `max_seconds`.
std::vector<std::string> download_arguments(const std::string& url,
                                            const std::filesystem::path& destination, bool resume,
                                            std::uint64_t max_bytes, std::uint32_t max_seconds);
// The bytes [start, end); end must be above start.
std::vector<std::string> download_range_arguments(const std::string& url, std::uint64_t start,
                                                  std::uint64_t end,
                                                  const std::filesystem::path& destination,
                                                  std::uint32_t max_seconds);

// The bytes [start, end) to standard output, followed by the status; end must be above start.
std::vector<std::string> stream_range_arguments(const std::string& url, std::uint64_t start,
                                                std::uint64_t end, std::uint32_t max_seconds);

// A whole file of at most `size` bytes to standard output, followed by the status, resumed from
// `offset` when it is above 0.
std::vector<std::string> stream_file_arguments(const std::string& url, std::uint64_t offset,
                                               std::uint64_t size, std::uint32_t max_seconds);

// Several ranges of one address fetched one after another (over one connection), each to
// standard output followed by its status, each with its own size cap and time limit; curl ends
// at the first range that fails. Every range must be non-empty.
struct TimedRange {
  std::uint64_t start;
  std::uint64_t end;
  std::uint32_t max_seconds;
};
std::vector<std::string> stream_ranges_arguments(const std::string& url,
                                                 const std::vector<TimedRange>& ranges);

// The text of a curl configuration file that fetches every file as an operation of its own, one
// after another, each body to standard output followed by its status, with the same checks,
// limits and bounds as a whole file streamed from nothing; addresses must pass is_transfer_url.
// An address holding a control character that curl's quoted strings cannot escape is refused
// with a message saying so.
struct BatchEntry {
  std::string url;
  std::uint64_t max_bytes;
  std::uint32_t max_seconds;
};
Result<std::string, std::string> batch_config(const std::vector<BatchEntry>& entries);
// The arguments that run such a configuration file, ending at the first transfer that fails.
std::vector<std::string> batch_arguments(const std::filesystem::path& config);

// Whether the address may be handed to curl: it must start with "http://" or "https://", so it
// can never be read as an option or name another protocol.
bool is_transfer_url(const std::string& url);

}  // namespace quarnel

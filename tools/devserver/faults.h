#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"

namespace quarnel::devserver {

struct Fault {
  enum class Kind {
    status,
    short_body,
    corrupt_byte,
    stall,
    cut,
    ignore_ranges,
    flood,
    trickle,
    redirect,
    bare,  // no Cache-Control, as a web server left at its defaults answers
    age    // an Age header of `value` seconds, as a cache answering from its copy adds
  };
  Kind kind = Kind::status;
  std::uint64_t value = 0;
  std::optional<std::uint64_t> first_requests;  // applies only to the first K requests

  bool applies_to(std::uint64_t request_number) const {
    return !first_requests || request_number <= *first_requests;
  }
};

using FaultTable = std::map<std::string, Fault>;

// The fault file; the error names the line and what is wrong with it.
Result<FaultTable, std::string> parse_faults(std::string_view text);

// Counts requests per path, from any number of server threads.
class RequestLog {
 public:
  // Counts one more request and gives its number for the path, starting at 1.
  std::uint64_t record(const std::string& path);
  // {"/path": count, ...}
  std::string counts_json() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::uint64_t> counts_;
};

}  // namespace quarnel::devserver

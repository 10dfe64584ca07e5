#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/transport.h"

namespace quarnel {

// Standard output of curl split into the body and the status that "-w %{http_code}" appended.
struct CurlOutput {
  std::string body;
  std::optional<std::uint16_t> written_status;
};

// The last three bytes are the status only when they are ASCII digits; otherwise nothing is cut.
CurlOutput split_written_status(std::string output);

// The HTTP status a failed transfer carries: only exit code 22 has one, taken from the written
// status or else from "returned error: " in standard error, and only from 400 to 599.
std::optional<std::uint16_t> failure_status(int exit_code,
                                            std::optional<std::uint16_t> written_status,
                                            std::string_view errors);

// "curl CODE: " and standard error, decoded lossily and trimmed, without curl's own "curl: (CODE) "
// at its start, with the status above; marked too_large for a body curl refused by its length,
// and insecure_redirect for a redirect curl would not follow.
TransferError curl_failure(int exit_code, std::optional<std::uint16_t> written_status,
                           std::string_view errors);

}  // namespace quarnel

#include "net/curl_result.h"

#include "common/text.h"
#include "common/utf8.h"

namespace quarnel {
namespace {

constexpr int kHttpErrorExit = 22;
// curl refused a body whose announced length is past --max-filesize.
constexpr int kTooLargeExit = 63;
// curl refused a protocol. Every address handed to it is http or https, both allowed, so only a
// redirect elsewhere (plain http, which --proto-redir leaves out) can meet this; the status it
// wrote is then the redirect's own.
constexpr int kRefusedProtocolExit = 1;

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool is_error_status(std::uint64_t status) { return status >= 400 && status <= 599; }

bool is_redirect_status(std::optional<std::uint16_t> status) {
  return status && *status >= 300 && *status <= 399;
}

std::optional<std::uint16_t> status_in_errors(std::string_view errors) {
  constexpr std::string_view marker = "returned error: ";
  const std::size_t found = errors.find(marker);
  if (found == std::string_view::npos) return std::nullopt;
  std::string_view rest = errors.substr(found + marker.size());
  std::size_t digits = 0;
  while (digits < rest.size() && is_ascii_digit(rest[digits])) ++digits;
  const auto number = parse_u64(rest.substr(0, digits));
  if (!number || *number > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(*number);
}

// curl starts its own error line with "curl: (CODE) "; the code is already in the message.
std::string_view without_own_prefix(std::string_view text) {
  constexpr std::string_view opening = "curl: (";
  if (!text.starts_with(opening)) return text;
  std::size_t end = opening.size();
  while (end < text.size() && is_ascii_digit(text[end])) ++end;
  if (end == opening.size() || text.substr(end, 2) != ") ") return text;
  return text.substr(end + 2);
}

}  // namespace

CurlOutput split_written_status(std::string output) {
  const std::size_t size = output.size();
  if (size < 3 || !is_ascii_digit(output[size - 3]) || !is_ascii_digit(output[size - 2]) ||
      !is_ascii_digit(output[size - 1])) {
    return {std::move(output), std::nullopt};
  }
  const auto status =
      static_cast<std::uint16_t>(*parse_u64(std::string_view(output).substr(size - 3)));
  output.resize(size - 3);
  return {std::move(output), status};
}

std::optional<std::uint16_t> failure_status(int exit_code,
                                            std::optional<std::uint16_t> written_status,
                                            std::string_view errors) {
  if (exit_code != kHttpErrorExit) return std::nullopt;
  if (written_status && is_error_status(*written_status)) return written_status;
  const auto from_errors = status_in_errors(errors);
  if (from_errors && is_error_status(*from_errors)) return from_errors;
  return std::nullopt;
}

TransferError curl_failure(int exit_code, std::optional<std::uint16_t> written_status,
                           std::string_view errors) {
  const std::string text = encode_utf8(decode_utf8_lossy(errors));
  TransferError error{
      "curl " + std::to_string(exit_code) + ": " + std::string(without_own_prefix(trim(text))),
      failure_status(exit_code, written_status, errors)};
  error.too_large = exit_code == kTooLargeExit;
  error.insecure_redirect = exit_code == kRefusedProtocolExit && is_redirect_status(written_status);
  return error;
}

}  // namespace quarnel

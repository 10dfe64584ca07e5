#include "net/curl_transport.h"

#include <chrono>
#include <thread>

#include "common/file_text.h"
#include "net/curl_command.h"
#include "net/curl_result.h"
#include "platform/process.h"
#include "platform/program_lookup.h"

namespace quarnel {
namespace {

constexpr std::chrono::milliseconds kPollInterval(25);
// curl's codes for a range the server refused and for a resume that could not be made.
constexpr int kRangeRefusedExit = 33;
constexpr int kResumeFailedExit = 36;

TransferError start_failure(const std::error_code& error) {
  return TransferError{"cannot start curl: " + system_text(error), std::nullopt};
}

TransferError refused_url(const std::string& url) {
  return TransferError{"not an http or https address: " + url, std::nullopt};
}

std::uint64_t size_or_zero(const std::filesystem::path& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<std::uint64_t>(size);
}

void remove_ignoring_errors(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

Result<platform::ChildProcess, std::error_code> start_curl(
    const std::filesystem::path& launcher_program, const std::vector<std::string>& arguments,
    platform::ChildInput input) {
  const auto curl = platform::find_program("curl", launcher_program);
  if (!curl) return fail(std::make_error_code(std::errc::no_such_file_or_directory));
  return platform::ChildProcess::start(*curl, arguments, input);
}

}  // namespace

CurlTransport::CurlTransport(std::filesystem::path launcher_program)
    : launcher_program_(std::move(launcher_program)) {}

Result<std::string, TransferError> CurlTransport::fetch(const std::string& url) {
  return fetch_with(url, fetch_arguments(url));
}

Result<std::string, TransferError> CurlTransport::fetch_limited(const std::string& url,
                                                                std::uint32_t max_seconds,
                                                                std::uint64_t max_bytes) {
  return fetch_with(url, fetch_limited_arguments(url, max_seconds, max_bytes));
}

Result<std::string, TransferError> CurlTransport::fetch_with(
    const std::string& url, const std::vector<std::string>& arguments) {
  if (!is_transfer_url(url)) return fail(refused_url(url));
  auto child = start_curl(launcher_program_, arguments, platform::ChildInput::null_device);
  if (!child) return fail(start_failure(child.error()));
  if (auto waited = child->wait(); !waited) return fail(start_failure(waited.error()));
  CurlOutput output = split_written_status(child->output());
  if (child->exit_code() != 0) {
    return fail(curl_failure(child->exit_code(), output.written_status, child->errors()));
  }
  return std::move(output.body);
}

Result<void, TransferError> CurlTransport::download(const std::string& url,
                                                    const std::filesystem::path& destination,
                                                    const ProgressFn& progress) {
  if (!is_transfer_url(url)) return fail(refused_url(url));
  const bool resume = size_or_zero(destination) > 0;
  return run_download(download_arguments(url, destination, resume), destination, progress, true);
}

Result<void, TransferError> CurlTransport::download_range(const std::string& url,
                                                          std::uint64_t start, std::uint64_t end,
                                                          const std::filesystem::path& destination,
                                                          const ProgressFn& progress) {
  if (end <= start) return fail(TransferError{"empty range", std::nullopt});
  if (!is_transfer_url(url)) return fail(refused_url(url));
  // A piece always starts from nothing.
  remove_ignoring_errors(destination);
  return run_download(download_range_arguments(url, start, end, destination), destination, progress,
                      false);
}

Result<void, TransferError> CurlTransport::run_download(const std::vector<std::string>& arguments,
                                                        const std::filesystem::path& destination,
                                                        const ProgressFn& progress,
                                                        bool restart_on_refusal) {
  auto child = start_curl(launcher_program_, arguments, platform::ChildInput::inherited);
  if (!child) return fail(start_failure(child.error()));
  // The pipes are drained during each pause, so curl never stalls on them.
  auto ended = child->wait_for(std::chrono::milliseconds(0));
  while (ended && !*ended) {
    if (progress) progress(size_or_zero(destination));
    ended = child->wait_for(kPollInterval);
  }
  if (!ended) return fail(TransferError{system_text(ended.error()), std::nullopt});
  if (progress) progress(size_or_zero(destination));

  const int exit_code = child->exit_code();
  if (exit_code == 0) return {};
  if (restart_on_refusal && (exit_code == kRangeRefusedExit || exit_code == kResumeFailedExit)) {
    // The next attempt must start from nothing.
    remove_ignoring_errors(destination);
  }
  return fail(curl_failure(exit_code, split_written_status(child->output()).written_status,
                           child->errors()));
}

}  // namespace quarnel

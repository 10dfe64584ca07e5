#include "net/curl_transport.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "common/file_text.h"
#include "net/curl_command.h"
#include "net/curl_result.h"
#include "net/range_stream.h"
#include "platform/process/process.h"
#include "platform/process/program_lookup.h"

namespace quarnel {
namespace {

constexpr std::chrono::milliseconds kPollInterval(25);
constexpr std::chrono::milliseconds kOverflowCheck(100);
// curl's codes for a range the server refused and for a resume that could not be made.
constexpr int kRangeRefusedExit = 33;
constexpr int kResumeFailedExit = 36;
// The status of an answer with the whole file; a range comes back as 206.
constexpr std::uint16_t kWholeFileStatus = 200;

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

// Not every curl writes a file for an empty body.
std::error_code create_if_missing(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error) || error) return error;
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::app);
  if (!file) return {errno != 0 ? errno : EIO, std::generic_category()};
  return {};
}

std::error_code write_whole_file(const std::filesystem::path& path, const std::string& text) {
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) return {errno != 0 ? errno : EIO, std::generic_category()};
  return {};
}

TransferError stopped_transfer() { return TransferError{"stopped", std::nullopt, false, true}; }

TransferError oversized(std::uint64_t max_size, bool is_range) {
  TransferError error{"the server sent more than " + std::to_string(max_size) + " bytes",
                      std::nullopt, is_range};
  error.too_large = true;
  return error;
}

// Passes a streamed body on to the caller's sink while holding back its last three bytes: the
// status that "-w" writes after the body. Stops passing once more than `limit` bytes came.
class StatusSplitter {
 public:
  StatusSplitter(const ByteSink& sink, std::uint64_t limit) : sink_(sink), limit_(limit) {}

  void take(std::string_view bytes) {
    if (bytes.size() >= kStatusDigits) {
      pass(held_);
      pass(bytes.substr(0, bytes.size() - kStatusDigits));
      held_.assign(bytes.substr(bytes.size() - kStatusDigits));
      return;
    }
    held_.append(bytes);
    if (held_.size() > kStatusDigits) {
      const std::size_t extra = held_.size() - kStatusDigits;
      pass(std::string_view(held_).substr(0, extra));
      held_.erase(0, extra);
    }
  }
  bool overflowed() const { return overflowed_; }
  // What followed the body: the status when the body was complete.
  const std::string& tail() const { return held_; }

 private:
  static constexpr std::size_t kStatusDigits = 3;

  void pass(std::string_view bytes) {
    if (bytes.empty() || overflowed_) return;
    if (bytes.size() > limit_ - passed_) {
      overflowed_ = true;
      return;
    }
    passed_ += bytes.size();
    sink_(bytes);
  }

  const ByteSink& sink_;
  std::uint64_t limit_;
  std::uint64_t passed_ = 0;
  std::string held_;
  std::atomic<bool> overflowed_{false};
};

}  // namespace

CurlTransport::CurlTransport(TransferPace pace) : pace_(pace) {}

CurlTransport::CurlTransport(TransferPace pace, std::filesystem::path curl)
    : pace_(pace), curl_(std::move(curl)) {}

Result<platform::ChildProcess, std::error_code> CurlTransport::start_curl(
    const std::vector<std::string>& arguments, platform::ChildInput input,
    platform::OutputSink sink) const {
  const auto curl = curl_ ? curl_ : platform::find_program("curl");
  if (!curl) return fail(std::make_error_code(std::errc::no_such_file_or_directory));
  return platform::ChildProcess::start(*curl, without_curlrc(arguments), input, std::move(sink));
}

Result<std::string, TransferError> CurlTransport::do_fetch(const std::string& url,
                                                           std::stop_token stop) {
  return fetch_with(url, fetch_arguments(url), kMaxFetchBytes, stop);
}

Result<std::string, TransferError> CurlTransport::do_fetch_limited(const std::string& url,
                                                                   std::uint32_t max_seconds,
                                                                   std::uint64_t max_bytes,
                                                                   std::stop_token stop) {
  return fetch_with(url, fetch_limited_arguments(url, max_seconds, max_bytes), max_bytes, stop);
}

Result<std::string, TransferError> CurlTransport::fetch_with(
    const std::string& url, const std::vector<std::string>& arguments, std::uint64_t max_bytes,
    std::stop_token stop) {
  if (!is_transfer_url(url)) return fail(refused_url(url));
  // curl keeps to its size limit only when the server announces a length; a body without one is
  // cut here, and nothing past the limit is ever kept.
  std::string body;
  const ByteSink keep = [&](std::string_view bytes) { body.append(bytes); };
  StatusSplitter splitter(keep, max_bytes);
  auto child = start_curl(arguments, platform::ChildInput::null_device,
                          [&](std::string_view bytes) { splitter.take(bytes); });
  if (!child) return fail(start_failure(child.error()));
  auto ended = child->wait_for(std::chrono::milliseconds(0));
  while (ended && !*ended) {
    if (splitter.overflowed() || stop.stop_requested()) static_cast<void>(child->terminate());
    ended = child->wait_for(kPollInterval);
  }
  if (!ended) return fail(start_failure(ended.error()));
  if (stop.stop_requested()) return fail(stopped_transfer());
  if (splitter.overflowed()) return fail(oversized(max_bytes, false));
  CurlOutput output = split_written_status(splitter.tail());
  if (child->exit_code() != 0) {
    return fail(curl_failure(child->exit_code(), output.written_status, child->errors()));
  }
  // What a curl without a written status left at the end belongs to the body.
  if (output.body.size() > max_bytes - body.size()) return fail(oversized(max_bytes, false));
  return body + output.body;
}

Result<void, TransferError> CurlTransport::do_download(const std::string& url,
                                                       const std::filesystem::path& destination,
                                                       std::uint64_t expected_size,
                                                       const ProgressFn& progress,
                                                       std::stop_token stop) {
  if (!is_transfer_url(url)) return fail(refused_url(url));
  const std::uint64_t held = size_or_zero(destination);
  const std::uint64_t missing = held < expected_size ? expected_size - held : 0;
  const auto arguments = download_arguments(url, destination, held > 0, expected_size,
                                            transfer_time_limit(missing, pace_));
  return run_download(arguments, {destination, expected_size, false}, progress, stop);
}

Result<void, TransferError> CurlTransport::do_download_range(
    const std::string& url, std::uint64_t start, std::uint64_t end,
    const std::filesystem::path& destination, const ProgressFn& progress, std::stop_token stop) {
  if (end <= start) return fail(TransferError{"empty range", std::nullopt});
  if (!is_transfer_url(url)) return fail(refused_url(url));
  // A piece always starts from nothing.
  remove_ignoring_errors(destination);
  const auto arguments = download_range_arguments(url, start, end, destination,
                                                  transfer_time_limit(end - start, pace_));
  return run_download(arguments, {destination, end - start, true}, progress, stop);
}

Result<platform::ChildProcess, TransferError> CurlTransport::run_streamed(
    const std::vector<std::string>& arguments, platform::OutputSink sink,
    const std::function<bool()>& should_end, std::stop_token stop) const {
  auto child = start_curl(arguments, platform::ChildInput::inherited, std::move(sink));
  if (!child) return fail(start_failure(child.error()));
  // The pipe is drained into the sink all along; the wait only wakes now and then to stop a
  // server that sends more than asked for, or to end the transfer on a stop request.
  auto ended = child->wait_for(kOverflowCheck);
  while (ended && !*ended) {
    if (should_end() || stop.stop_requested()) static_cast<void>(child->terminate());
    ended = child->wait_for(kOverflowCheck);
  }
  if (!ended) return fail(TransferError{system_text(ended.error()), std::nullopt});
  return std::move(*child);
}

Result<void, TransferError> CurlTransport::do_stream_range(const std::string& url,
                                                           std::uint64_t start, std::uint64_t end,
                                                           const ByteSink& sink,
                                                           std::stop_token stop) {
  if (end <= start) return fail(TransferError{"empty range", std::nullopt});
  if (!is_transfer_url(url)) return fail(refused_url(url));
  StatusSplitter splitter(sink, end - start);
  auto child = run_streamed(
      stream_range_arguments(url, start, end, transfer_time_limit(end - start, pace_)),
      [&](std::string_view bytes) { splitter.take(bytes); }, [&] { return splitter.overflowed(); },
      stop);
  if (!child) return fail(std::move(child).error());
  if (stop.stop_requested()) return fail(stopped_transfer());

  const auto written_status = split_written_status(splitter.tail()).written_status;
  if (written_status == kWholeFileStatus) {
    return fail(TransferError{"the server sent the whole file instead of the range",
                              kWholeFileStatus, true});
  }
  if (splitter.overflowed()) return fail(oversized(end - start, true));
  if (child->exit_code() != 0) {
    return fail(curl_failure(child->exit_code(), written_status, child->errors()));
  }
  return {};
}

Result<void, TransferError> CurlTransport::do_stream_file(const std::string& url,
                                                          std::uint64_t offset, std::uint64_t size,
                                                          const ByteSink& sink,
                                                          std::stop_token stop) {
  if (!is_transfer_url(url)) return fail(refused_url(url));
  const std::uint64_t missing = offset < size ? size - offset : 0;
  StatusSplitter splitter(sink, missing);
  auto child = run_streamed(
      stream_file_arguments(url, offset, size, transfer_time_limit(missing, pace_)),
      [&](std::string_view bytes) { splitter.take(bytes); }, [&] { return splitter.overflowed(); },
      stop);
  if (!child) return fail(std::move(child).error());
  if (stop.stop_requested()) return fail(stopped_transfer());
  // More than the file holds: nothing of that answer is to be resumed from.
  if (splitter.overflowed()) return fail(oversized(size, true));
  const int exit_code = child->exit_code();
  if (exit_code == 0) return {};
  TransferError error = curl_failure(
      exit_code, split_written_status(splitter.tail()).written_status, child->errors());
  // The next attempt must start from nothing.
  error.range_ignored = exit_code == kRangeRefusedExit || exit_code == kResumeFailedExit;
  return fail(std::move(error));
}

Result<void, TransferError> CurlTransport::run_split(const std::vector<std::string>& arguments,
                                                     RangeStreamSplitter& splitter,
                                                     const std::vector<ByteRange>& ranges,
                                                     std::stop_token stop) const {
  // Once the splitter needs nothing more (an answer out of step, the server ignoring ranges, or
  // the sink asking to stop), curl is ended instead of being drained to its end.
  auto child = run_streamed(
      arguments, [&](std::string_view bytes) { splitter.take(bytes); },
      [&] { return splitter.finished(); }, stop);
  if (!child) return fail(std::move(child).error());
  if (stop.stop_requested() && splitter.state() != RangeStreamSplitter::State::all_done) {
    return fail(stopped_transfer());
  }
  return range_stream_result(splitter, ranges, child->exit_code(), child->errors());
}

Result<void, TransferError> CurlTransport::do_stream_ranges(const std::string& url,
                                                            const std::vector<ByteRange>& ranges,
                                                            const RangeSink& sink,
                                                            std::stop_token stop) {
  if (!is_transfer_url(url)) return fail(refused_url(url));
  std::vector<TimedRange> timed;
  timed.reserve(ranges.size());
  for (const ByteRange& range : ranges) {
    if (range.end <= range.start) return fail(TransferError{"empty range", std::nullopt});
    timed.push_back({range.start, range.end, transfer_time_limit(range.end - range.start, pace_)});
  }
  if (ranges.empty()) return {};
  RangeStreamSplitter splitter(ranges, sink);
  return run_split(stream_ranges_arguments(url, timed), splitter, ranges, stop);
}

Result<void, TransferError> CurlTransport::do_stream_batch(const std::vector<BatchFile>& files,
                                                           const std::filesystem::path& scratch,
                                                           const RangeSink& sink,
                                                           std::stop_token stop) {
  if (files.empty()) return {};
  std::vector<BatchEntry> entries;
  std::vector<ByteRange> bodies;
  entries.reserve(files.size());
  bodies.reserve(files.size());
  for (const BatchFile& file : files) {
    if (!is_transfer_url(file.url)) return fail(refused_url(file.url));
    entries.push_back({file.url, file.size, transfer_time_limit(file.size, pace_)});
    bodies.push_back({0, file.size});
  }
  // The list goes to curl as a file: as arguments, a few hundred addresses would pass the
  // length a command line may have on Windows.
  const auto text = batch_config(entries);
  if (!text) return fail(TransferError{text.error(), std::nullopt});
  if (const std::error_code error = write_whole_file(scratch, *text)) {
    return fail(TransferError{system_text(error), std::nullopt});
  }
  RangeStreamSplitter splitter(bodies, sink, RangeStreamSplitter::Answers::whole_files);
  auto streamed = run_split(batch_arguments(scratch), splitter, bodies, stop);
  remove_ignoring_errors(scratch);
  return streamed;
}

Result<void, TransferError> CurlTransport::run_download(const std::vector<std::string>& arguments,
                                                        const DownloadRun& run,
                                                        const ProgressFn& progress,
                                                        std::stop_token stop) {
  auto child = start_curl(arguments, platform::ChildInput::inherited);
  if (!child) return fail(start_failure(child.error()));
  // The pipes are drained during each pause, so curl never stalls on them.
  auto ended = child->wait_for(std::chrono::milliseconds(0));
  while (ended && !*ended) {
    const std::uint64_t size = size_or_zero(run.destination);
    // More than was asked for can only be a broken or hostile server: stop it filling the disk.
    // What arrived before a stop request stays for the next attempt.
    if (size > run.max_size || stop.stop_requested()) {
      static_cast<void>(child->terminate());
      if (auto waited = child->wait(); !waited) {
        return fail(TransferError{system_text(waited.error()), std::nullopt});
      }
      break;
    }
    if (progress) progress(size);
    ended = child->wait_for(kPollInterval);
  }
  if (!ended) return fail(TransferError{system_text(ended.error()), std::nullopt});

  const std::uint64_t size = size_or_zero(run.destination);
  const auto written_status = split_written_status(child->output()).written_status;
  const bool whole_instead_of_range = run.is_range && written_status == kWholeFileStatus;
  if (whole_instead_of_range || size > run.max_size) {
    // Nothing of it can be kept: it is not the asked bytes, or more than the file can hold.
    remove_ignoring_errors(run.destination);
    if (progress) progress(0);
    if (whole_instead_of_range) {
      return fail(
          TransferError{"the server sent the whole file instead of the range", std::nullopt, true});
    }
    return fail(oversized(run.max_size, run.is_range));
  }
  if (progress) progress(size);
  if (stop.stop_requested()) return fail(stopped_transfer());

  const int exit_code = child->exit_code();
  if (exit_code == 0) {
    if (const std::error_code error = create_if_missing(run.destination)) {
      return fail(TransferError{system_text(error), std::nullopt});
    }
    return {};
  }
  if (!run.is_range && (exit_code == kRangeRefusedExit || exit_code == kResumeFailedExit)) {
    // The next attempt must start from nothing.
    remove_ignoring_errors(run.destination);
  }
  return fail(curl_failure(exit_code, written_status, child->errors()));
}

}  // namespace quarnel

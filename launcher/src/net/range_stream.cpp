/*
 * Cuts one continuous byte stream back into the bodies it was joined from, using the known length
 * of each and the three status digits behind it. The chunks given to take may be cut anywhere;
 * pass hands body bytes to the sink, and end_of_body checks the digits, then moves to the next
 * range or leaves the running state, after which further bytes are dropped. When the stream has
 * ended, range_stream_result turns the state left behind into success or an error.
 */
#include "net/range_stream.h"

#include <algorithm>

#include "net/curl_result.h"

namespace quarnel {
namespace {

constexpr std::string_view kPartialStatus = "206";
constexpr std::string_view kWholeStatus = "200";

}  // namespace

// Keeps references to the ranges and the sink, so both must outlive the splitter.
RangeStreamSplitter::RangeStreamSplitter(const std::vector<ByteRange>& ranges,
                                         const RangeSink& sink, Answers answers)
    : ranges_(ranges), sink_(sink), answers_(answers) {
  // With no ranges, take would otherwise index an empty list.
  if (ranges_.empty()) state_ = State::all_done;
}

std::uint64_t RangeStreamSplitter::length(std::size_t index) const {
  return ranges_[index].end - ranges_[index].start;
}

// count must not exceed the held and new bytes together. Held bytes go first because they arrived
// earlier; bytes is shortened by what was used, so the loop in take sees only the rest.
void RangeStreamSplitter::pass(std::size_t count, std::string_view& bytes) {
  const std::size_t from_held = std::min(count, held_.size());
  if (from_held > 0) {
    sink_.take(current_, std::string_view(held_).substr(0, from_held));
    held_.erase(0, from_held);
  }
  const std::size_t from_bytes = count - from_held;
  if (from_bytes > 0) sink_.take(current_, bytes.substr(0, from_bytes));
  bytes.remove_prefix(from_bytes);
  received_ += count;
}

void RangeStreamSplitter::end_of_body() {
  if (held_ == (answers_ == Answers::ranges ? kPartialStatus : kWholeStatus)) {
    held_.clear();
    received_ = 0;
    // current_ moves on before done is called, so after the last range it equals ranges_.size()
    // and no longer indexes a range.
    const std::size_t done = current_++;
    if (!sink_.done(done)) {
      state_ = State::stopped;
    } else if (current_ == ranges_.size()) {
      state_ = State::all_done;
    }
    return;
  }
  state_ = answers_ == Answers::ranges && held_ == kWholeStatus ? State::whole_answer
                                                                : State::out_of_step;
}

void RangeStreamSplitter::take(std::string_view bytes) {
  while (state_ == State::running && !bytes.empty()) {
    const std::uint64_t missing = length(current_) - received_;
    if (missing > 0) {
      // The last three bytes seen may be the status of a body that came short: they are held
      // back until more follow.
      const std::size_t seen = held_.size() + bytes.size();
      if (seen <= kStatusDigits) {
        held_.append(bytes);
        return;
      }
      // With 5 bytes missing, "abc206" passes "abc" and then holds "206", while "abcde206" passes
      // all five and leaves the digits to the step below.
      pass(static_cast<std::size_t>(std::min<std::uint64_t>(missing, seen - kStatusDigits)), bytes);
      continue;
    }
    // Part of the status may already be held: with "2" in held_, only two more bytes are taken,
    // and what follows them in the chunk belongs to the next range.
    const std::size_t wanted = std::min(kStatusDigits - held_.size(), bytes.size());
    held_.append(bytes.substr(0, wanted));
    bytes.remove_prefix(wanted);
    if (held_.size() == kStatusDigits) end_of_body();
  }
}

std::optional<std::uint16_t> RangeStreamSplitter::trailing_status() const {
  return held_.size() == kStatusDigits ? split_written_status(held_).written_status : std::nullopt;
}

Result<void, TransferError> range_stream_result(const RangeStreamSplitter& splitter,
                                                const std::vector<ByteRange>& ranges, int exit_code,
                                                std::string_view errors) {
  using State = RangeStreamSplitter::State;
  const auto whole = [] {
    return TransferError{"the server sent the whole file instead of the range", 200, true};
  };
  switch (splitter.state()) {
    case State::all_done:
    case State::stopped:
      return {};
    case State::whole_answer:
      return fail(whole());
    case State::out_of_step: {
      if (splitter.answers() == RangeStreamSplitter::Answers::whole_files) {
        const ByteRange& file = ranges[splitter.current()];
        return fail(TransferError{
            "the answer did not end after " + std::to_string(file.end - file.start) + " bytes",
            std::nullopt, true});
      }
      // One answer of the wrong length (a proxy or an edge that cut or padded it) or the whole
      // file of a server that ignores ranges: the range alone, asked again, tells which.
      const ByteRange& range = ranges[splitter.current()];
      return fail(TransferError{"the answer to bytes " + std::to_string(range.start) + "-" +
                                    std::to_string(range.end - 1) + " did not end after " +
                                    std::to_string(range.end - range.start) + " bytes",
                                std::nullopt});
    }
    case State::running:
      break;
  }
  // The stream ended inside the current range, so current() is still a valid index. A 200 is
  // looked at before the exit code, so a whole-file answer is reported as such even when curl
  // failed.
  const auto status = splitter.trailing_status();
  if (status == 200 && splitter.answers() == RangeStreamSplitter::Answers::ranges) {
    return fail(whole());
  }
  if (exit_code != 0) return fail(curl_failure(exit_code, status, errors));
  const ByteRange& range = ranges[splitter.current()];
  return fail(TransferError{std::to_string(splitter.received()) + " of " +
                                std::to_string(range.end - range.start) + " bytes",
                            std::nullopt});
}

}  // namespace quarnel

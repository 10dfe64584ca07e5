#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/transport.h"

namespace quarnel {

// Splits curl's standard output for ranges fetched one after another into the ranges: each
// range's body, exactly as long as the range, followed by the three-digit status that "-w"
// writes after it. Nothing but a range's own bytes ever reaches the sink for that range; an
// answer of another length puts the stream out of step, and nothing after that is passed on.
// Whole files fetched one after another split the same way, each file being the range from 0
// to its size.
class RangeStreamSplitter {
 public:
  enum class State {
    running,       // waiting for more bytes
    all_done,      // every range came whole
    stopped,       // the sink asked to end after a range
    whole_answer,  // a range was answered with status 200: the server ignores ranges
    out_of_step,   // a range's answer was longer or shorter than the range
  };
  // What a complete answer is: a part of the file (206), or a whole file (200).
  enum class Answers { ranges, whole_files };

  RangeStreamSplitter(const std::vector<ByteRange>& ranges, const RangeSink& sink,
                      Answers answers = Answers::ranges);

  // The next bytes of standard output.
  void take(std::string_view bytes);
  // Whether curl can be ended now: nothing it still sends would be used.
  bool finished() const { return state_ != State::running; }
  State state() const { return state_; }
  Answers answers() const { return answers_; }
  // The range being received: the first one not done.
  std::size_t current() const { return current_; }
  // The bytes of the current range passed to the sink so far.
  std::uint64_t received() const { return received_; }
  // The status curl wrote when the stream ended after a body that came short or cut.
  std::optional<std::uint16_t> trailing_status() const;

 private:
  static constexpr std::size_t kStatusDigits = 3;

  std::uint64_t length(std::size_t index) const;
  // Passes bytes of the current range, taken from what is held back first.
  void pass(std::size_t count, std::string_view& bytes);
  void end_of_body();

  const std::vector<ByteRange>& ranges_;
  const RangeSink& sink_;
  Answers answers_;
  State state_ = State::running;
  std::size_t current_ = 0;
  std::uint64_t received_ = 0;
  // Up to three bytes not yet known to be body or status.
  std::string held_;
};

// The outcome of a finished stream given curl's exit code and standard error: success when
// every range came whole or the sink stopped it; otherwise the failure of the current range,
// marked range_ignored (with status 200) only when the server said it sent the whole file. A
// whole file whose answer ran past its size is marked range_ignored too: what the sink got of
// it is no beginning to resume from.
Result<void, TransferError> range_stream_result(const RangeStreamSplitter& splitter,
                                                const std::vector<ByteRange>& ranges, int exit_code,
                                                std::string_view errors);

}  // namespace quarnel

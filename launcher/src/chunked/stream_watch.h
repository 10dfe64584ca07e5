#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

namespace quarnel {

// How long a stream may go without a byte before a free worker fetches its piece too. A working
// connection is never quiet that long: the pieces' bytes arrive every few milliseconds, and a
// lost packet costs TCP one or two retransmission timeouts of about a second. curl's own limit
// ends a dead transfer only after 30 s, and a duplicate started after 4 s costs at most one
// piece more, so a shorter limit would buy little and a longer one would leave the other
// workers idle.
constexpr std::chrono::seconds kStallLimit{4};

// What one worker's stream of pieces is at, for the workers that have nothing left to do: the
// piece it waits for and when its last bytes came. A stream rescued from its stall gives up the
// pieces after the one it is stuck on, ends once that one is done, and is ended at once when a
// duplicate has taken it.
class StreamWatch {
 public:
  using Clock = std::chrono::steady_clock;

  // A stream of these pieces (in order) starts; its transfer ends when the token is stopped.
  std::stop_token begin(std::vector<std::size_t> pieces, Clock::time_point now);
  // Ends the stream's transfer (the run is stopping).
  void stop();
  // The stream ended, however it did.
  void end();
  void bytes_arrived(Clock::time_point now);
  // The piece at `position` has all its bytes; the stream waits for the next one.
  void piece_ended(std::size_t position, Clock::time_point now);

  // The piece the stream has waited on for kStallLimit or longer, if any.
  std::optional<std::size_t> stalled_piece(Clock::time_point now) const;
  // The stream's pieces after `piece`, which it no longer fetches, when it still waits for
  // `piece`; nothing when it has moved on.
  std::optional<std::vector<std::size_t>> rescue(std::size_t piece);
  // Where in the current or last stream the piece was that `rescue` took it off, if it did.
  std::optional<std::size_t> rescued_at() const;
  // Ends the stream when it still waits for `piece` (its duplicate has it).
  void end_stalled(std::size_t piece);

 private:
  mutable std::mutex mutex_;  // guards everything below
  std::vector<std::size_t> pieces_;
  std::size_t waiting_for_ = 0;  // position in pieces_
  Clock::time_point last_bytes_;
  std::stop_source stop_{std::nostopstate};
  std::optional<std::size_t> rescued_at_;
};

}  // namespace quarnel

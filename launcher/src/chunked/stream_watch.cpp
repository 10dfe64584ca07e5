/*
 * Tracks how far one stream is through its pieces, so that another thread can notice a stall, take
 * over the later pieces and end the transfer. begin resets the state, arriving bytes and ended
 * pieces move it on, and end empties the list, after which no piece counts as stalled. Each method
 * holds the mutex throughout, so position and list agree.
 */
#include "chunked/stream_watch.h"

namespace quarnel {

std::stop_token StreamWatch::begin(std::vector<std::size_t> pieces, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  pieces_ = std::move(pieces);
  waiting_for_ = 0;
  last_bytes_ = now;
  // A stop request cannot be withdrawn, so each stream needs a fresh source.
  stop_ = std::stop_source();
  rescued_at_.reset();
  return stop_.get_token();
}

void StreamWatch::stop() {
  std::lock_guard lock(mutex_);
  if (stop_.stop_possible()) stop_.request_stop();
}

void StreamWatch::end() {
  std::lock_guard lock(mutex_);
  pieces_.clear();
  stop_ = std::stop_source(std::nostopstate);
}

void StreamWatch::bytes_arrived(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  last_bytes_ = now;
}

void StreamWatch::piece_ended(std::size_t position, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  waiting_for_ = position + 1;
  last_bytes_ = now;
}

std::optional<std::size_t> StreamWatch::stalled_piece(Clock::time_point now) const {
  std::lock_guard lock(mutex_);
  if (waiting_for_ >= pieces_.size() || now - last_bytes_ < kStallLimit) return std::nullopt;
  return pieces_[waiting_for_];
}

std::optional<std::vector<std::size_t>> StreamWatch::rescue(std::size_t piece) {
  std::lock_guard lock(mutex_);
  if (waiting_for_ >= pieces_.size() || pieces_[waiting_for_] != piece) return std::nullopt;
  rescued_at_ = waiting_for_;
  std::vector<std::size_t> after(pieces_.begin() + static_cast<std::ptrdiff_t>(waiting_for_) + 1,
                                 pieces_.end());
  // The tail is copied before this cut: with pieces 5, 6, 7, 8 stuck on 6, the caller gets 7 and 8
  // and the list keeps 5 and 6.
  pieces_.resize(waiting_for_ + 1);
  return after;
}

std::optional<std::size_t> StreamWatch::rescued_at() const {
  std::lock_guard lock(mutex_);
  return rescued_at_;
}

void StreamWatch::end_stalled(std::size_t piece) {
  std::lock_guard lock(mutex_);
  if (waiting_for_ >= pieces_.size() || pieces_[waiting_for_] != piece) return;
  if (stop_.stop_possible()) stop_.request_stop();
}

}  // namespace quarnel

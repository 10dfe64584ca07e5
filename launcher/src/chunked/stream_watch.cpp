#include "chunked/stream_watch.h"

namespace quarnel {

std::stop_token StreamWatch::begin(std::vector<std::size_t> pieces, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  pieces_ = std::move(pieces);
  waiting_for_ = 0;
  last_bytes_ = now;
  stop_ = std::stop_source();
  ended_stalled_ = false;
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

bool StreamWatch::end_stalled(std::size_t piece) {
  std::lock_guard lock(mutex_);
  if (waiting_for_ >= pieces_.size() || pieces_[waiting_for_] != piece) return false;
  ended_stalled_ = true;
  if (stop_.stop_possible()) stop_.request_stop();
  return true;
}

bool StreamWatch::ended_stalled() const {
  std::lock_guard lock(mutex_);
  return ended_stalled_;
}

}  // namespace quarnel

#pragma once

#include <deque>
#include <mutex>
#include <optional>

namespace quarnel {

// An unbounded queue from a job thread to the window thread; receiving never blocks.
template <class T>
class Channel {
 public:
  void send(T message) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(message));
  }

  std::optional<T> try_receive() {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return std::nullopt;
    T message = std::move(queue_.front());
    queue_.pop_front();
    return message;
  }

 private:
  std::mutex mutex_;
  std::deque<T> queue_;
};

}  // namespace quarnel

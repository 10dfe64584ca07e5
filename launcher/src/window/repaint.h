#pragma once

#include <algorithm>
#include <chrono>
#include <optional>

namespace quarnel {

// The soonest repaint that the parts of a frame asked for.
class RepaintRequest {
 public:
  void within(std::chrono::milliseconds delay) {
    soonest_ = soonest_ ? std::min(*soonest_, delay) : delay;
  }
  void add(std::optional<std::chrono::milliseconds> delay) {
    if (delay) within(*delay);
  }
  std::optional<std::chrono::milliseconds> soonest() const { return soonest_; }

 private:
  std::optional<std::chrono::milliseconds> soonest_;
};

}  // namespace quarnel

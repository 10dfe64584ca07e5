#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/transport.h"

namespace quarnel {

// Keeps what a stream of ranges or files hands its sink: each one's bytes, and the ones done.
struct StreamRecord {
  explicit StreamRecord(std::size_t count) : bodies(count) {}

  // A sink that records into this, and asks to end the stream once `stop_after` are done.
  RangeSink sink(std::size_t stop_after = SIZE_MAX) {
    return {[this](std::size_t index, std::string_view bytes) { bodies[index].append(bytes); },
            [this, stop_after](std::size_t index) {
              done.push_back(index);
              return done.size() < stop_after;
            }};
  }

  std::vector<std::string> bodies;
  std::vector<std::size_t> done;
};

}  // namespace quarnel

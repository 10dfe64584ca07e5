#pragma once

#include <SDL_events.h>

#include <deque>
#include <vector>

namespace quarnel {

// Input kept between frames so that a slow frame never merges or drops any of it: the toolkit
// sees buttons and keys as their state at each frame, so a frame is given at most one button
// change and one key change, and the rest waits for the frames after it in arrival order; a
// pointer move after a button change waits too. Text input events are passed whole.
class InputTrickle {
 public:
  void push(const SDL_Event& event) { queued_.push_back(event); }
  bool empty() const { return queued_.empty(); }
  // The events of the next frame, oldest first.
  std::vector<SDL_Event> take_frame();

 private:
  std::deque<SDL_Event> queued_;
};

}  // namespace quarnel

#pragma once

#include <SDL_events.h>

#include <deque>
#include <vector>

namespace quarnel {

// Input kept between frames so that a slow frame never merges or drops any of it. The toolkit
// sees buttons and keys as their state at each frame, so two changes of the same button or key
// (a press and its release) need frames of their own unless the toolkit never reads the state
// between them: a key press that only typed text (its text event follows it) is read through
// that text. Changes of different keys share a frame, as do changes of different buttons, and
// text stays in order with the presses and clicks around it; keys and text never share a frame
// with a click, since a text field ignores them in the frame in which a click starts or ends its
// editing. A pointer move after a button change waits for the next frame too, so the click lands
// where it was made.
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

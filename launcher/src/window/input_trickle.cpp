#include "window/input_trickle.h"

namespace quarnel {
namespace {

bool is_button_change(const SDL_Event& event) {
  return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
}

bool is_key_change(const SDL_Event& event) {
  return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
}

}  // namespace

std::vector<SDL_Event> InputTrickle::take_frame() {
  std::vector<SDL_Event> frame;
  bool button_changed = false;
  bool key_changed = false;
  while (!queued_.empty()) {
    const SDL_Event& event = queued_.front();
    // A pointer move after a button change belongs to a later frame, or the click would land
    // where the pointer went next.
    if (button_changed && (is_button_change(event) || event.type == SDL_MOUSEMOTION)) break;
    if (is_button_change(event)) button_changed = true;
    if (is_key_change(event)) {
      if (key_changed) break;
      key_changed = true;
    }
    frame.push_back(event);
    queued_.pop_front();
  }
  return frame;
}

}  // namespace quarnel

#include "window/input_trickle.h"

#include <map>
#include <set>

namespace quarnel {
namespace {

bool is_button_change(const SDL_Event& event) {
  return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
}

bool is_key_change(const SDL_Event& event) {
  return event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
}

bool is_shift(SDL_Scancode code) {
  return code == SDL_SCANCODE_LSHIFT || code == SDL_SCANCODE_RSHIFT;
}

bool is_modifier(SDL_Scancode code) {
  return is_shift(code) || code == SDL_SCANCODE_LCTRL || code == SDL_SCANCODE_RCTRL ||
         code == SDL_SCANCODE_LALT || code == SDL_SCANCODE_RALT || code == SDL_SCANCODE_LGUI ||
         code == SDL_SCANCODE_RGUI;
}

// A key press that the toolkit reads only through the text it typed: the text event follows it
// and neither Ctrl, Alt nor the system key is held (those make it a shortcut). Shift only
// chooses the case of the text typed while it is held.
bool is_quiet_press(const SDL_Event& event, const SDL_Event* next) {
  if (event.type != SDL_KEYDOWN) return false;
  if (is_shift(event.key.keysym.scancode)) return true;
  if ((event.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return false;
  return next != nullptr && next->type == SDL_TEXTINPUT;
}

// What one frame has taken so far, which decides whether the next event may join it.
class FrameInput {
 public:
  bool take(const SDL_Event& event, const SDL_Event* next) {
    if (is_button_change(event)) return take_button(event.button.button);
    if (is_key_change(event)) return take_key(event, next);
    // Text after a click or a read key press waits, so it lands after them; the toolkit takes
    // a frame's text before its key presses.
    if (event.type == SDL_TEXTINPUT) {
      if (reads_ != 0) return false;
      typed_ = true;
      return true;
    }
    if (event.type == SDL_MOUSEMOTION) return buttons_.empty();
    return true;
  }

 private:
  // The last change of a key in this frame.
  struct KeyChange {
    bool quiet_press = false;  // a quiet press (is_quiet_press)
    int reads_before = 0;      // reads_ when it was taken
  };

  // A text field ignores the keys and text of the frame in which a click starts or ends its
  // editing, so clicks never share a frame with keys or text that came before them, nor keys
  // with a click before them.
  bool take_button(Uint8 button) {
    if (typed_ || !keys_.empty() || !buttons_.insert(button).second) return false;
    ++reads_;
    return true;
  }

  bool take_key(const SDL_Event& event, const SDL_Event* next) {
    if (!buttons_.empty()) return false;
    const SDL_Scancode code = event.key.keysym.scancode;
    // The modifiers are one state for the whole frame: one that changes after a key the toolkit
    // reads would change what that key does (Ctrl let go before the A of Ctrl+A is read).
    if (is_modifier(code) && reads_ > 0) return false;
    const bool press = event.type == SDL_KEYDOWN;
    const bool quiet = is_quiet_press(event, next);
    if (const auto earlier = keys_.find(code); earlier != keys_.end()) {
      // The state between two changes of one key is never seen. A press may be missed only when
      // it is quiet, and a quiet press held while something else was read must show as held.
      const KeyChange& last = earlier->second;
      if (press && !quiet) return false;
      if (!press && !(last.quiet_press && last.reads_before == reads_)) return false;
    }
    keys_[code] = {press && quiet, reads_};
    if (press && !quiet) ++reads_;
    return true;
  }

  std::map<SDL_Scancode, KeyChange> keys_;
  std::set<Uint8> buttons_;
  int reads_ = 0;  // clicks and key presses the toolkit reads on their own
  bool typed_ = false;
};

}  // namespace

std::vector<SDL_Event> InputTrickle::take_frame() {
  std::vector<SDL_Event> frame;
  FrameInput taken;
  while (!queued_.empty()) {
    const SDL_Event* next = queued_.size() > 1 ? &queued_[1] : nullptr;
    if (!taken.take(queued_.front(), next)) break;
    frame.push_back(queued_.front());
    queued_.pop_front();
  }
  return frame;
}

}  // namespace quarnel

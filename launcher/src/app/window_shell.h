#pragma once

namespace quarnel {

// What the screens and the controller ask of the system window itself. The window layer
// implements it; tests record the calls.
class WindowShell {
 public:
  virtual ~WindowShell() = default;

  // A drag on the title bar began: let the system move the window.
  virtual void start_move() = 0;
  virtual void minimise() = 0;
  // Ends the event loop; the run then ends normally.
  virtual void close() = 0;
};

}  // namespace quarnel

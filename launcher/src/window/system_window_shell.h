#pragma once

#include "app/window_shell.h"
#include "window/system_window.h"

namespace quarnel {

// The system window as the screens and the controllers see it. Only the two window loops use
// it, which are built with the program.
class SystemWindowShell final : public WindowShell {
 public:
  explicit SystemWindowShell(SystemWindow& window) : window_(window) {}
  void start_move() override { window_.start_move(); }
  void minimise() override { window_.minimise(); }
  void close() override { window_.close(); }

 private:
  SystemWindow& window_;
};

}  // namespace quarnel

#pragma once

#include "app/window_shell.h"
#include "window/native_window.h"

namespace quarnel {

// The native window as the screens and the controllers see it. Only the two window loops use
// it, which are built with the program.
class NativeWindowShell final : public WindowShell {
 public:
  explicit NativeWindowShell(NativeWindow& window) : window_(window) {}
  void start_move() override { window_.start_move(); }
  void minimise() override { window_.minimise(); }
  void close() override { window_.close(); }

 private:
  NativeWindow& window_;
};

}  // namespace quarnel

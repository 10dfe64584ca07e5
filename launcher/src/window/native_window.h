#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "common/result.h"

struct SDL_Window;
union SDL_Event;
struct ImGuiContext;

namespace quarnel {

// How a window opens: its title, inner size in logical pixels and frame.
struct WindowOptions {
  std::string title;
  int width = 0;
  int height = 0;
  bool system_frame = false;  // a system title bar and frame; otherwise the window draws its own
  bool resizable = false;
};

// The options of the three windows.
WindowOptions main_window_options();
WindowOptions setup_window_options(std::string title);
WindowOptions error_window_options();

// Draws one frame; returns how soon it wants the next one without input, if at all.
using FrameFunction = std::function<std::optional<std::chrono::milliseconds>()>;

// One native window with an OpenGL context and a toolkit context of its own, on SDL2. Lives on
// the main thread.
class NativeWindow {
 public:
  // Opens the window with the icon (128 x 128 RGBA; none when the bytes are not that). The error
  // is the system's description.
  static Result<std::unique_ptr<NativeWindow>, std::string> open(
      const WindowOptions& options, std::span<const std::uint8_t> icon_rgba);
  ~NativeWindow();
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  // Runs the event loop until the window is closed: sleeps until input arrives or the frame's
  // requested repaint time comes, then draws a frame.
  void run(const FrameFunction& frame);

  // Follows the pointer with the window while the primary button stays down.
  void start_move();
  void minimise();
  // Ends the event loop.
  void close();

 private:
  NativeWindow() = default;
  void handle_events(std::optional<std::chrono::steady_clock::time_point> deadline);
  void follow_move();
  void take_pointer(const SDL_Event& event);
  void draw(const FrameFunction& frame, std::optional<std::chrono::milliseconds>& wanted);

  SDL_Window* window_ = nullptr;
  void* gl_context_ = nullptr;
  ImGuiContext* imgui_ = nullptr;
  bool backends_ready_ = false;
  bool closed_ = false;
  int settle_frames_ = 0;
  // The pointer in the window from its last motion or button event; the toolkit's backend reads
  // the system's global pointer state instead, which some X servers do not keep current.
  std::optional<std::pair<int, int>> pointer_;
  // Where the primary button last went down in the window.
  std::optional<std::pair<int, int>> press_;
  bool moving_ = false;
  int move_dx_ = 0;  // window position minus pointer position when the move began
  int move_dy_ = 0;
};

}  // namespace quarnel

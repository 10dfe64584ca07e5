#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/result.h"
#include "window/input_trickle.h"

struct SDL_Window;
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
// Runs before each frame, outside it: where the font atlas may be made anew.
using BeforeFrame = std::function<void()>;

// Work for the first frame that needs neither the window nor OpenGL, such as baking the fonts
// and decoding pictures. It runs on a thread of its own while the system makes the window and
// its OpenGL context, with the window's toolkit context current and left to it alone until it
// ends. It is given the design scale the window is being made at.
using PrepareLook = std::function<void(float design_scale)>;

// One system window with an OpenGL context and a toolkit context of its own, on SDL2. Lives on
// the main thread.
class SystemWindow {
 public:
  // Opens the window with the icon (128 x 128 RGBA; none when the bytes are not that), running
  // `prepare` (if any) meanwhile. The error is the system's description.
  static Result<std::unique_ptr<SystemWindow>, std::string> open(
      const WindowOptions& options, std::span<const std::uint8_t> icon_rgba,
      const PrepareLook& prepare = {});
  ~SystemWindow();
  SystemWindow(const SystemWindow&) = delete;
  SystemWindow& operator=(const SystemWindow&) = delete;

  // Shows the window once its first frame is drawn, then runs the event loop until the window
  // is closed: sleeps until input arrives or the frame's requested repaint time comes, then
  // draws a frame. `shown` is called once, when the window is on screen with its frame.
  void run(const FrameFunction& frame, const BeforeFrame& before = {},
           const std::function<void()>& shown = {});

  // How many pixels the window has for each unit of its design size (1 at 96 DPI, 1.5 at 144
  // DPI, less when the window was scaled down to fit): its screens' design scale, at which their
  // fonts are baked.
  float design_scale() const { return design_scale_; }

  // The font atlas was made anew: it is uploaded again before the next frame.
  void reload_fonts() { fonts_changed_ = true; }

  // Follows the pointer with the window while the primary button stays down.
  void start_move();
  void minimise();
  // Hides the window at once and ends the event loop.
  void close();

 private:
  SystemWindow() = default;
  void gather_events(std::optional<std::chrono::milliseconds> sleep);
  void keep(const SDL_Event& event);
  void feed(const std::vector<SDL_Event>& events);
  void follow_move();
  void take_input(const SDL_Event& event);
  void draw(const FrameFunction& frame, const BeforeFrame& before,
            std::optional<std::chrono::milliseconds>& wanted);

  SDL_Window* window_ = nullptr;
  void* gl_context_ = nullptr;
  ImGuiContext* imgui_ = nullptr;
  bool backends_ready_ = false;
  bool closed_ = false;
  bool shown_ = false;
  bool fonts_changed_ = false;
  unsigned font_texture_ = 0;  // the font atlas's texture, made by the window
  float design_scale_ = 1.0f;
  int settle_frames_ = 0;
  InputTrickle trickle_;
  // The pointer, buttons and modifier keys as of the last event given to the toolkit. Its
  // backend reads the system's current state instead, which is ahead of input kept for later
  // frames (and some X servers do not keep the pointer current).
  std::optional<std::pair<int, int>> pointer_;
  // Where the primary button last went down in the window.
  std::optional<std::pair<int, int>> press_;
  std::array<bool, 3> buttons_{};
  std::uint16_t modifiers_ = 0;
  bool moving_ = false;
  int move_dx_ = 0;  // window position minus pointer position when the move began
  int move_dy_ = 0;
};

}  // namespace quarnel

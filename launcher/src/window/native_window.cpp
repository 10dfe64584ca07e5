/*
 * Opens an SDL window with an OpenGL context and Dear ImGui on top, and drives it with a loop that
 * sleeps between frames. Opening builds these in order of dependence, and the destructor takes
 * them down in reverse, skipping what was never made. A pass of the loop waits for events, moves
 * the window if a drag is on, then draws; the delay the frame returns bounds the next wait. Event
 * handling records the pointer, the last press and the close request, which drawing, dragging and
 * the loop read afterwards.
 */
#include "window/native_window.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>

#include "platform/display_scale.h"
#include "window/window_scale.h"

namespace quarnel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kIconSize = 128;
// Frames drawn right after input, so that hover changes settle without waiting.
constexpr int kSettleFrames = 2;
// SDL takes its wait in whole milliseconds as an int.
constexpr std::chrono::milliseconds kLongestTimedWait{24 * 60 * 60 * 1000};

void set_icon(SDL_Window* window, std::span<const std::uint8_t> icon_rgba) {
  // The surface below reads 128 x 128 x 4 = 65536 bytes, so data of another length sets no icon.
  if (icon_rgba.size() != static_cast<std::size_t>(kIconSize * kIconSize * 4)) return;
  // SDL only reads the pixels of a surface made over them.
  void* pixels = const_cast<std::uint8_t*>(icon_rgba.data());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, kIconSize, kIconSize, 32,
                                                            kIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

// Must run before the window is created, as SDL chooses its pixel format from these values.
// Version 3.0 goes with the "#version 130" shaders asked for in open.
void set_gl_attributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
}

std::string sdl_error() {
  const char* text = SDL_GetError();
  return text != nullptr && *text != '\0' ? text : "the window could not be created";
}

}  // namespace

WindowOptions main_window_options() {
  return {"Quarnel of Vormi Launcher", 1280, 800, false, false};
}

WindowOptions setup_window_options(std::string title) {
  return {std::move(title), 1280, 800, false, false};
}

WindowOptions error_window_options() { return {"Quarnel of Vormi Launcher", 520, 160, true, true}; }

Result<std::unique_ptr<NativeWindow>, std::string> NativeWindow::open(
    const WindowOptions& options, std::span<const std::uint8_t> icon_rgba) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(sdl_error());
  // Made only once SDL's video has started: from here an early return runs the destructor, which
  // releases what exists so far and balances SDL_InitSubSystem.
  std::unique_ptr<NativeWindow> result(new NativeWindow());
  set_gl_attributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (!options.system_frame) flags |= SDL_WINDOW_BORDERLESS;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  // Drawn at the display's scale (and no larger than the work area of the display it opens on),
  // so a scaled display gets crisp pixels rather than a stretched bitmap.
  SDL_Rect work{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &work) != 0) work = {0, 0, 0, 0};
  const WindowScale size =
      window_scale(options.width, options.height, platform::display_scale(), work.w, work.h);
  result->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                     SDL_WINDOWPOS_UNDEFINED, size.width, size.height, flags);
  if (result->window_ == nullptr) return fail(sdl_error());
  set_icon(result->window_, icon_rgba);
  result->gl_context_ = SDL_GL_CreateContext(result->window_);
  if (result->gl_context_ == nullptr) return fail(sdl_error());
  SDL_GL_MakeCurrent(result->window_, result->gl_context_);
  // Swaps wait for the display's refresh where the driver honours this, which paces frames that
  // ask for no delay.
  SDL_GL_SetSwapInterval(1);

  result->imgui_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(result->imgui_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the window is written to disk
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  if (!ImGui_ImplSDL2_InitForOpenGL(result->window_, result->gl_context_) ||
      !ImGui_ImplOpenGL3_Init("#version 130")) {
    return fail(std::string("the graphics toolkit could not start"));
  }
  // Tells the destructor that there are backends to shut down.
  result->backends_ready_ = true;
  return result;
}

// The order matters: the OpenGL backend deletes its objects while its context still exists, and
// both backends need the ImGui context current.
NativeWindow::~NativeWindow() {
  if (imgui_ != nullptr) {
    ImGui::SetCurrentContext(imgui_);
    if (backends_ready_) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(imgui_);
  }
  if (gl_context_ != nullptr) SDL_GL_DeleteContext(gl_context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void NativeWindow::run(const FrameFunction& frame) {
  // Zero rather than nothing, so the first frame is drawn without waiting for input.
  std::optional<std::chrono::milliseconds> wanted = std::chrono::milliseconds{0};
  while (!closed_) {
    std::optional<Clock::time_point> deadline;
    // A deadline of now makes the wait a mere poll, so settling frames and a moving window are not
    // held up until the next event.
    if (settle_frames_ > 0 || moving_) {
      deadline = Clock::now();
    } else if (wanted) {
      deadline = Clock::now() + *wanted;
    }
    handle_events(deadline);
    if (closed_) break;
    follow_move();
    draw(frame, wanted);
  }
}

void NativeWindow::handle_events(std::optional<Clock::time_point> deadline) {
  SDL_Event event;
  bool any = false;
  if (deadline) {
    // Rounded up so the loop does not wake early and spin: 15.2 ms left waits 16 ms. A deadline
    // already past gives zero, and the upper limit of 86,400,000 ms fits an int.
    const auto timeout = std::min(std::chrono::ceil<std::chrono::milliseconds>(
                                      std::max(*deadline - Clock::now(), Clock::duration::zero())),
                                  kLongestTimedWait);
    any = SDL_WaitEventTimeout(&event, static_cast<int>(timeout.count())) != 0;
  } else {
    // Nothing asked for a repaint: sleep until input.
    any = SDL_WaitEvent(&event) != 0;
  }
  if (any) {
    // With no further input this gives three frames: one now at 2, then one each after the count
    // falls to 1 and to 0. After that the loop may sleep again.
    settle_frames_ = kSettleFrames;
    // Empties the queue before drawing, so a burst of motion events costs one frame instead of one
    // each.
    do {
      ImGui_ImplSDL2_ProcessEvent(&event);
      take_pointer(event);
      if (event.type == SDL_QUIT) closed_ = true;
      // SDL_QUIT follows the closing of the last window, so the close request of this one is
      // watched for by its id.
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
          event.window.windowID == SDL_GetWindowID(window_)) {
        closed_ = true;
      }
    } while (SDL_PollEvent(&event) != 0);
  } else if (settle_frames_ > 0) {
    --settle_frames_;
  }
}

void NativeWindow::take_pointer(const SDL_Event& event) {
  const Uint32 id = SDL_GetWindowID(window_);
  if (event.type == SDL_MOUSEMOTION && event.motion.windowID == id) {
    pointer_ = std::pair{event.motion.x, event.motion.y};
  } else if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
             event.button.windowID == id) {
    pointer_ = std::pair{event.button.x, event.button.y};
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
      // Kept after the release too; start_move takes it as the point to hold under the pointer.
      press_ = pointer_;
    }
  } else if (event.type == SDL_WINDOWEVENT && event.window.windowID == id &&
             event.window.event == SDL_WINDOWEVENT_LEAVE &&
             (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) == 0) {
    // Reached only with the left button up, so a drag that leaves the window keeps its last
    // position.
    pointer_.reset();
  }
}

void NativeWindow::draw(const FrameFunction& frame,
                        std::optional<std::chrono::milliseconds>& wanted) {
  ImGui::SetCurrentContext(imgui_);
  ImGui_ImplOpenGL3_NewFrame();
  // The backend has uploaded the font atlas by now; the toolkit's own copies of its pixels (tens
  // of megabytes for the sizes the screens use) are not needed again.
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  if (atlas.TexPixelsAlpha8 != nullptr || atlas.TexPixelsRGBA32 != nullptr) atlas.ClearTexData();
  ImGui_ImplSDL2_NewFrame();
  // Has to come after the SDL backend's NewFrame, which sets the mouse position itself, and before
  // ImGui::NewFrame, which reads it.
  if (pointer_) {
    ImGui::GetIO().MousePos = {static_cast<float>(pointer_->first),
                               static_cast<float>(pointer_->second)};
  }
  ImGui::NewFrame();
  wanted = frame();
  ImGui::Render();
  const ImGuiIO& io = ImGui::GetIO();
  // The viewport is in framebuffer pixels: a display width of 1280 at a framebuffer scale of 2
  // gives 2560.
  glViewport(0, 0, static_cast<int>(io.DisplaySize.x * io.DisplayFramebufferScale.x),
             static_cast<int>(io.DisplaySize.y * io.DisplayFramebufferScale.y));
  glClearColor(14.0f / 255, 11.0f / 255, 10.0f / 255, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  SDL_GL_SwapWindow(window_);
}

void NativeWindow::start_move() {
  int pointer_x = 0;
  int pointer_y = 0;
  const Uint32 buttons = SDL_GetGlobalMouseState(&pointer_x, &pointer_y);
  // The button may be up again by the time the move is asked for; then no move starts.
  if ((buttons & SDL_BUTTON_LMASK) == 0) return;
  // A drag is only known once the pointer has gone some way from the press; the window keeps the
  // point that was pressed under the pointer, so it does not lag behind by that way.
  if (press_) {
    // A press at (40, 12) gives the offset (-40, -12), so a pointer at (500, 300) on the screen
    // puts the window at (460, 288).
    move_dx_ = -press_->first;
    move_dy_ = -press_->second;
  } else {
    int window_x = 0;
    int window_y = 0;
    SDL_GetWindowPosition(window_, &window_x, &window_y);
    // With no press recorded, the present distance is kept and the window does not jump at the
    // start.
    move_dx_ = window_x - pointer_x;
    move_dy_ = window_y - pointer_y;
  }
  moving_ = true;
}

void NativeWindow::follow_move() {
  if (!moving_) return;
  int pointer_x = 0;
  int pointer_y = 0;
  const Uint32 buttons = SDL_GetGlobalMouseState(&pointer_x, &pointer_y);
  // The button's state is asked for on each pass, so the move ends without depending on a release
  // event reaching this window.
  if ((buttons & SDL_BUTTON_LMASK) == 0) {
    moving_ = false;
    return;
  }
  SDL_SetWindowPosition(window_, pointer_x + move_dx_, pointer_y + move_dy_);
}

void NativeWindow::minimise() { SDL_MinimizeWindow(window_); }

// Only sets the flag: when called from within a frame, that frame is still finished and shown
// before run returns.
void NativeWindow::close() { closed_ = true; }

}  // namespace quarnel

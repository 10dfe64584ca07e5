#include "window/system_window.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <string_view>
#include <thread>

#include "platform/shell/display_scale.h"
#include "window/first_picture.h"
#include "window/font_texture.h"
#include "window/gl_attributes.h"
#include "window/palette.h"
#include "window/repaint_rule.h"
#include "window/window_scale.h"

namespace quarnel {
namespace {

constexpr int kIconSize = 128;

void set_icon(SDL_Window* window, std::span<const std::uint8_t> icon_rgba) {
  if (icon_rgba.size() != static_cast<std::size_t>(kIconSize * kIconSize * 4)) return;
  // SDL only reads the pixels of a surface made over them.
  void* pixels = const_cast<std::uint8_t*>(icon_rgba.data());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, kIconSize, kIconSize, 32,
                                                            kIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

// The toolkit's index of a mouse button; -1 for the buttons it does not follow.
int button_index(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// When it cannot reach the display, SDL falls back to drivers that draw into memory only. A
// window there would run unseen and never end, so it counts as no window at all, unless the
// user chose that driver.
bool draws_nowhere(const char* driver) {
  if (driver == nullptr) return true;
  const std::string_view name(driver);
  if (name != "offscreen" && name != "dummy" && name != "evdev") return false;
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return chosen == nullptr || name != chosen;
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

Result<std::unique_ptr<SystemWindow>, std::string> SystemWindow::open(
    const WindowOptions& options, std::span<const std::uint8_t> icon_rgba,
    const PrepareLook& prepare) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(sdl_error());
  std::unique_ptr<SystemWindow> result(new SystemWindow());
  if (const char* driver = SDL_GetCurrentVideoDriver(); draws_nowhere(driver)) {
    return fail("no display to show the window on (SDL chose its \"" + std::string(driver) +
                "\" video driver)");
  }
  // Drawn at the display's scale (and no larger than the work area of the display it opens on),
  // so a scaled display gets crisp pixels rather than a stretched bitmap.
  SDL_Rect work{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &work) != 0) work = {0, 0, 0, 0};
  const WindowScale size =
      window_scale(options.width, options.height, platform::display_scale(), work.w, work.h);

  result->imgui_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(result->imgui_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the window is written to disk
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  // Making the window and its OpenGL context takes the system a good while (a software renderer
  // loads a compiler); the look is prepared meanwhile. The toolkit is not touched here again
  // until the preparing thread has ended, and that thread ends before `result` on every return.
  std::jthread preparing;
  if (prepare) {
    const float scale = options.width > 0 ? static_cast<float>(size.width) / options.width : 1.0f;
    preparing = std::jthread(prepare, scale);
  }

  set_gl_attributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if (!options.system_frame) flags |= SDL_WINDOW_BORDERLESS;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  result->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                     SDL_WINDOWPOS_UNDEFINED, size.width, size.height, flags);
  if (result->window_ == nullptr) return fail(sdl_error());
  // The size the system gave, which the screens lay themselves out in.
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(result->window_, &width, &height);
  if (width > 0 && options.width > 0) {
    result->design_scale_ = static_cast<float>(width) / static_cast<float>(options.width);
  }
  set_icon(result->window_, icon_rgba);
  result->gl_context_ = SDL_GL_CreateContext(result->window_);
  if (result->gl_context_ == nullptr) return fail(sdl_error());
  SDL_GL_MakeCurrent(result->window_, result->gl_context_);
  SDL_GL_SetSwapInterval(1);

  if (preparing.joinable()) preparing.join();
  if (!ImGui_ImplSDL2_InitForOpenGL(result->window_, result->gl_context_) ||
      !ImGui_ImplOpenGL3_Init("#version 130")) {
    return fail(std::string("the graphics toolkit could not start"));
  }
  result->backends_ready_ = true;
  create_backend_objects_without_fonts();
  return result;
}

SystemWindow::~SystemWindow() {
  if (imgui_ != nullptr) {
    ImGui::SetCurrentContext(imgui_);
    if (backends_ready_) {
      release_font_texture(font_texture_);
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(imgui_);
  }
  if (gl_context_ != nullptr) SDL_GL_DeleteContext(gl_context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SystemWindow::run(const FrameFunction& frame, const BeforeFrame& before,
                       const std::function<void()>& shown) {
  std::optional<std::chrono::milliseconds> wanted;
  // The first frame (which builds the font atlas) is drawn while the window is hidden and kept
  // as the picture the window shows with, so the window is never seen undrawn; the system may
  // drop what a hidden window drew, so the frame is drawn again as soon as it shows.
  draw(frame, before, wanted);
  if (closed_) return;
  SDL_ShowWindow(window_);
  shown_ = true;
  draw(frame, before, wanted);
  if (shown) shown();
  while (!closed_) {
    gather_events(sleep_before_next_frame({settle_frames_, moving_, !trickle_.empty(), wanted}));
    if (closed_) break;
    const std::vector<SDL_Event> events = trickle_.take_frame();
    feed(events);
    settle_frames_ = settle_frames_after(!events.empty(), settle_frames_);
    follow_move();
    draw(frame, before, wanted);
  }
}

void SystemWindow::gather_events(std::optional<std::chrono::milliseconds> sleep) {
  SDL_Event event;
  bool any = false;
  if (!sleep) {
    any = SDL_WaitEvent(&event) != 0;
  } else if (sleep->count() == 0) {
    any = SDL_PollEvent(&event) != 0;
  } else {
    any = SDL_WaitEventTimeout(&event, static_cast<int>(sleep->count())) != 0;
  }
  if (!any) return;
  do {
    keep(event);
  } while (!closed_ && SDL_PollEvent(&event) != 0);
}

void SystemWindow::keep(const SDL_Event& event) {
  const bool closing =
      event.type == SDL_QUIT ||
      (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
       event.window.windowID == SDL_GetWindowID(window_));
  if (closing) {
    close();
    return;
  }
  trickle_.push(event);
}

void SystemWindow::feed(const std::vector<SDL_Event>& events) {
  ImGui::SetCurrentContext(imgui_);
  for (const SDL_Event& event : events) {
    // The backend only reads the event.
    ImGui_ImplSDL2_ProcessEvent(const_cast<SDL_Event*>(&event));
    take_input(event);
  }
}

void SystemWindow::take_input(const SDL_Event& event) {
  const Uint32 id = SDL_GetWindowID(window_);
  if (event.type == SDL_MOUSEMOTION && event.motion.windowID == id) {
    pointer_ = std::pair{event.motion.x, event.motion.y};
  } else if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
             event.button.windowID == id) {
    pointer_ = std::pair{event.button.x, event.button.y};
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
      press_ = pointer_;
    }
    const int index = button_index(event.button.button);
    if (index >= 0) buttons_[index] = event.type == SDL_MOUSEBUTTONDOWN;
  } else if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
    modifiers_ = event.key.keysym.mod;
  } else if (event.type == SDL_WINDOWEVENT && event.window.windowID == id &&
             event.window.event == SDL_WINDOWEVENT_LEAVE && !buttons_[0]) {
    pointer_.reset();
  }
}

void SystemWindow::draw(const FrameFunction& frame, const BeforeFrame& before,
                        std::optional<std::chrono::milliseconds>& wanted) {
  ImGui::SetCurrentContext(imgui_);
  if (before) before();
  ImGuiIO& io = ImGui::GetIO();
  ImFontAtlas& atlas = *io.Fonts;
  if (font_texture_ == 0 || fonts_changed_) {
    release_font_texture(font_texture_);
    font_texture_ = upload_font_texture(atlas);
    // Once uploaded, the toolkit's own copy of the pixels is not needed again.
    atlas.ClearTexData();
  }
  fonts_changed_ = false;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  if (pointer_) {
    io.MousePos = {static_cast<float>(pointer_->first), static_cast<float>(pointer_->second)};
  }
  for (std::size_t i = 0; i < buttons_.size(); ++i) io.MouseDown[i] = buttons_[i];
  io.KeyShift = (modifiers_ & KMOD_SHIFT) != 0;
  io.KeyCtrl = (modifiers_ & KMOD_CTRL) != 0;
  io.KeyAlt = (modifiers_ & KMOD_ALT) != 0;
  io.KeySuper = (modifiers_ & KMOD_GUI) != 0;
  ImGui::NewFrame();
  wanted = frame();
  ImGui::Render();
  glViewport(0, 0, static_cast<int>(io.DisplaySize.x * io.DisplayFramebufferScale.x),
             static_cast<int>(io.DisplaySize.y * io.DisplayFramebufferScale.y));
  // The clear paints the screens' background colour: they draw nothing under their pictures.
  glClearColor(palette::background.r / 255.0f, palette::background.g / 255.0f,
               palette::background.b / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  if (!shown_) keep_as_first_picture(window_);
  SDL_GL_SwapWindow(window_);
}

void SystemWindow::start_move() {
  int pointer_x = 0;
  int pointer_y = 0;
  const Uint32 buttons = SDL_GetGlobalMouseState(&pointer_x, &pointer_y);
  if ((buttons & SDL_BUTTON_LMASK) == 0) return;
  // A drag is only known once the pointer has gone some way from the press; the window keeps the
  // point that was pressed under the pointer, so it does not lag behind by that way.
  if (press_) {
    move_dx_ = -press_->first;
    move_dy_ = -press_->second;
  } else {
    int window_x = 0;
    int window_y = 0;
    SDL_GetWindowPosition(window_, &window_x, &window_y);
    move_dx_ = window_x - pointer_x;
    move_dy_ = window_y - pointer_y;
  }
  moving_ = true;
}

void SystemWindow::follow_move() {
  if (!moving_) return;
  int pointer_x = 0;
  int pointer_y = 0;
  const Uint32 buttons = SDL_GetGlobalMouseState(&pointer_x, &pointer_y);
  if ((buttons & SDL_BUTTON_LMASK) == 0) {
    moving_ = false;
    return;
  }
  SDL_SetWindowPosition(window_, pointer_x + move_dx_, pointer_y + move_dy_);
}

void SystemWindow::minimise() { SDL_MinimizeWindow(window_); }

void SystemWindow::close() {
  closed_ = true;
  // Whatever the program still has to finish (stopping its jobs) happens out of sight.
  SDL_HideWindow(window_);
}

}  // namespace quarnel

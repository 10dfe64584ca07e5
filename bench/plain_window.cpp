// The floor the launcher's window start is measured against: the least an SDL2 + OpenGL program
// does to put a drawn window on screen. It makes a hidden 1280 x 800 borderless window with the
// same OpenGL context the launcher asks for, clears it to the launcher's background, shows it,
// presents the frame again (as the launcher does once shown) and waits until it is closed.
//   bench_plain_window TITLE
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>

#include "window/gl_attributes.h"

namespace {

void draw(SDL_Window* window) {
  glViewport(0, 0, 1280, 800);
  glClearColor(14.0f / 255, 11.0f / 255, 10.0f / 255, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_plain_window TITLE\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  quarnel::set_gl_attributes();
  SDL_Window* window =
      SDL_CreateWindow(argv[1], SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 800,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  if (window == nullptr) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(1);
  draw(window);
  SDL_ShowWindow(window);
  draw(window);
  SDL_Event event;
  bool open = true;
  while (open && SDL_WaitEvent(&event) != 0) {
    if (event.type == SDL_QUIT) open = false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      draw(window);
    }
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "window/first_picture.h"

namespace quarnel {
namespace {

// The frame in the back buffer as 32-bit 0xRRGGBB pixels, rows top to bottom.
std::vector<std::uint32_t> read_frame(int width, int height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    // OpenGL's rows run bottom to top.
    const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
      pixels[static_cast<std::size_t>(y) * width + x] =
          (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
  }
  return pixels;
}

// A true-colour visual with 8-bit red, green and blue in 32-bit pixels of this machine's byte
// order: the pixels read back go to the server as they are.
bool plain_visual(Display* display, const XWindowAttributes& attributes) {
  const Visual* visual = attributes.visual;
  const int server_order = ImageByteOrder(display);
  const bool same_order =
      (server_order == LSBFirst) == (std::endian::native == std::endian::little);
  return same_order && (attributes.depth == 24 || attributes.depth == 32) &&
         visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF;
}

}  // namespace

void keep_as_first_picture(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window handle = info.info.x11.window;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, handle, &attributes) == 0) return;
  if (!plain_visual(display, attributes)) return;
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  if (width != attributes.width || height != attributes.height || width <= 0 || height <= 0) return;

  std::vector<std::uint32_t> pixels = read_frame(width, height);
  XImage* image = XCreateImage(display, attributes.visual, attributes.depth, ZPixmap, 0,
                               reinterpret_cast<char*>(pixels.data()), width, height, 32, 0);
  if (image == nullptr) return;
  // The server paints a window's background the moment it maps it.
  const Pixmap picture = XCreatePixmap(display, handle, width, height, attributes.depth);
  GC gc = XCreateGC(display, picture, 0, nullptr);
  XPutImage(display, picture, gc, image, 0, 0, 0, 0, width, height);
  XFreeGC(display, gc);
  image->data = nullptr;  // the pixels belong to the vector
  XDestroyImage(image);
  XSetWindowBackgroundPixmap(display, handle, picture);
  XFreePixmap(display, picture);
  XFlush(display);
}

}  // namespace quarnel

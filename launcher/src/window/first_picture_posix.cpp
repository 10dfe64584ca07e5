#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>

#include "window/first_picture.h"

namespace quarnel {
namespace {

// The frame in the back buffer as 32-bit pixels of the X server's order (0xAARRGGBB in this
// machine's order, as the visual is checked to be), rows top to bottom.
std::unique_ptr<std::uint32_t[]> read_frame(int width, int height) {
  const std::size_t row = static_cast<std::size_t>(width);
  auto pixels = std::make_unique_for_overwrite<std::uint32_t[]>(row * height);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.get());
  // OpenGL's rows run bottom to top.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(pixels.get() + top * row, pixels.get() + (top + 1) * row,
                     pixels.get() + bottom * row);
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

  const std::unique_ptr<std::uint32_t[]> pixels = read_frame(width, height);
  XImage* image = XCreateImage(display, attributes.visual, attributes.depth, ZPixmap, 0,
                               reinterpret_cast<char*>(pixels.get()), width, height, 32, 0);
  if (image == nullptr) return;
  // The server paints a window's background the moment it maps it.
  const Pixmap picture = XCreatePixmap(display, handle, width, height, attributes.depth);
  GC gc = XCreateGC(display, picture, 0, nullptr);
  XPutImage(display, picture, gc, image, 0, 0, 0, 0, width, height);
  XFreeGC(display, gc);
  image->data = nullptr;  // the pixels belong to the buffer
  XDestroyImage(image);
  XSetWindowBackgroundPixmap(display, handle, picture);
  XFreePixmap(display, picture);
  XFlush(display);
}

}  // namespace quarnel

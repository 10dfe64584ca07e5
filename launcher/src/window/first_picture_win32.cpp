#include "window/first_picture.h"

namespace quarnel {

// Windows shows what the window presents once it is visible; the frame drawn right after
// showing it is the first picture.
void keep_as_first_picture(SDL_Window*) {}

}  // namespace quarnel

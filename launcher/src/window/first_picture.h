#pragma once

struct SDL_Window;

namespace quarnel {

// Makes the frame just drawn into the back buffer of the window's current GL context (before
// its swap) the picture the system shows of the window the moment it maps, so that a window
// that shows is never seen undrawn while its next frame is on its way. Does nothing where the
// system keeps no such picture.
void keep_as_first_picture(SDL_Window* window);

}  // namespace quarnel

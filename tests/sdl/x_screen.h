#pragma once
// What the X server shows of a window, read back for tests: Xlib's names kept out of the tests.
#include <SDL.h>

// Copies the window's pixels as the server has them into out (32-bit, the window's size); false
// where the window is not on X11.
bool readWindowFromServer(SDL_Window* window, SDL_Surface* out);

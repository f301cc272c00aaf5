// Pieces of the SDL host shared between its files.
#pragma once
#include <SDL.h>

// The picture in the window (host_sdl_present.cpp). PresentOpen chooses
// how the window is drawn (a GPU renderer, or the window's own surface on
// a machine without one) and makes what that needs; false when it cannot.
bool PresentOpen(SDL_Window* window);
void PresentClose();
// Lays the picture out for the window's actual size: at every size event
// and after every change to or from full screen.
void PresentLayout();
// The window lost what it showed: all of it is drawn again.
void PresentExposed();
// The picture's rectangle in window coordinates, where mouse events are.
SDL_Rect PictureInWindow();
// The window's size as the X server has it; false when not on X11.
bool X11WindowSize(SDL_Window* window, int& width, int& height);
// Where the desktop pointer is over the window, asked of the X server
// (SDL keeps it only from the motion it reports); false when not on X11.
bool X11PointerInWindow(SDL_Window* window, int& x, int& y);

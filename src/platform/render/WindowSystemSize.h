#pragma once
// The size the window system has really given a window, asked of it
// directly. It is not always what SDL believes: without a window manager a
// full-screen request is never answered, yet SDL reports the screen's size
// for a window that kept its own.
struct SDL_Window;

namespace platform {

// False where the window system cannot be asked (then SDL's word stands).
bool WindowSystemSize(SDL_Window* window, int& width, int& height);

}  // namespace platform

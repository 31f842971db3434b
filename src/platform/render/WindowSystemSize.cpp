/*
 * Asks the X server for a window's real size in builds with X11 and answers false in others, so
 * the caller keeps SDL's figure.
 */
#include "platform/render/WindowSystemSize.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if TARMAQ_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace platform {

bool WindowSystemSize(SDL_Window* window, int& width, int& height) {
#if TARMAQ_HAVE_X11
    if (!window) return false;
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the struct, so it has to be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XWindowAttributes a;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return false;
    width = a.width;
    height = a.height;
    return width > 0 && height > 0;
#else
    (void)window;
    (void)width;
    (void)height;
    return false;
#endif
}

}  // namespace platform

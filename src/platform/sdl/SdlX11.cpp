// What SDL cannot tell about an X display: whether a window manager runs
// that puts windows into fullscreen. Without one, SDL's fullscreen changes
// only its own idea of the window's size, never the window.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/sdl/SdlBackend.h"

#if defined(SDL_VIDEO_DRIVER_X11) && defined(ZARNOTH_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform::sdl {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(ZARNOTH_HAVE_X11)

namespace {

// The atoms of the root window's property, or none when it is not set.
// Reads only the root window, which always exists, so no X error can end
// the program here.
bool RootListsAtom(Display* display, Atom property, Atom wanted) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) != Success) {
        return false;
    }
    bool found = false;
    if (data != nullptr && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) {
            found = wanted == None ? true : values[i] == wanted;
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

}  // namespace

bool WindowManagerDoesFullscreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return true;  // another window system: SDL's fullscreen is trusted
    }
    Display* display = info.info.x11.display;
    // A window manager that follows the desktop conventions names itself
    // on the root window and lists the states it supports.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (check == None || supported == None || fullscreen == None) {
        return false;
    }
    return RootListsAtom(display, check, None) && RootListsAtom(display, supported, fullscreen);
}

#else

bool WindowManagerDoesFullscreen(SDL_Window*) {
    return true;
}

#endif

}  // namespace platform::sdl

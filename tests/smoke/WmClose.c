/* Asks an X window to close the way a window manager does when its close
 * button is pressed: a WM_DELETE_WINDOW client message, sent only when
 * the window lists that protocol in WM_PROTOCOLS (otherwise a window
 * manager would have to kill it).
 * Usage: zarnoth_wm_close <window id>. Exit 0: sent; 2: no display or bad
 * id; 3: the window does not take WM_DELETE_WINDOW. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <window id>\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Atom* listed = NULL;
    int count = 0;
    int takesDelete = 0;
    if (window != 0 && XGetWMProtocols(display, window, &listed, &count)) {
        for (int i = 0; i < count; ++i) {
            takesDelete |= listed[i] == deleteWindow;
        }
        XFree(listed);
    }
    if (!takesDelete) {
        fprintf(stderr, "window %s does not take WM_DELETE_WINDOW\n", argv[1]);
        XCloseDisplay(display);
        return 3;
    }
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)deleteWindow;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

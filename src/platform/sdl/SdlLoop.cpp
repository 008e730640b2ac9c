// The main loop of the desktop program: the program's own plain loop (the
// frame paces itself in EndDraw).
#include "platform/Platform.h"

namespace platform {

int RunMainLoop(LoopFrame frame, LoopEnd end, void* arg) {
    while (frame(arg)) {
    }
    return end(arg);
}

}  // namespace platform

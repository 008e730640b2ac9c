// The main loop of the programs that own their loop (the SDL program, the
// headless machine): a plain loop; the SDL backend paces each frame in
// EndDraw. The browser runs its own (platform/web), so the web build leaves
// this file out.
#include "platform/Platform.h"

namespace platform {

int RunMainLoop(LoopFrame frame, LoopEnd end, void* arg) {
    while (frame(arg)) {
    }
    return end(arg);
}

}  // namespace platform

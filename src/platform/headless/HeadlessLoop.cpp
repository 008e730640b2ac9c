// The main loop on the headless machine: a plain loop, as on the desktop.
#include "platform/Platform.h"

namespace platform {

int RunMainLoop(LoopFrame frame, LoopEnd end, void* arg) {
    while (frame(arg)) {
    }
    return end(arg);
}

}  // namespace platform

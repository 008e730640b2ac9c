// Reset of the whole headless machine back to a freshly booted one.
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessInternal.h"

namespace platform::headless {

void Reset() {
    ResetWindowAndQueue();
    ResetDisplay();
    ResetSystem();
    ResetAudioDevice();
}

}  // namespace platform::headless

// SDL audio output. Placeholder until the sound subsystem lands: every
// output fails to open, so the game stays silent.
#include "platform/Platform.h"

namespace platform {

WaveResult WaveOutOpen(WaveOut* out, const WaveFormat&, WaveCallback, uintptr_t) {
    *out = nullptr;
    return WaveError;
}
WaveResult WaveOutPrepareHeader(WaveOut, WaveHeader*) { return WaveError; }
WaveResult WaveOutUnprepareHeader(WaveOut, WaveHeader*) { return WaveError; }
WaveResult WaveOutWrite(WaveOut, WaveHeader*) { return WaveError; }
WaveResult WaveOutReset(WaveOut) { return WaveError; }
WaveResult WaveOutClose(WaveOut) { return WaveError; }

}  // namespace platform


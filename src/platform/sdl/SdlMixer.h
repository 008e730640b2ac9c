// The SDL backend's device mix, shared by the device callback and
// bench/sdl_mix.cpp: every output's queue taken at the mix rate, added at
// its gain, the sum through the limiter, and the one mixed stream brought
// to the device's rate.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/WaveOutCore.h"

namespace platform::sdlmix {

// The rate the game's sounds are made at (some at half of it). Outputs at
// this rate are mixed by the loops of DeviceMixer, with no converter.
constexpr int kMixRate = 22050;
constexpr int kMixChannels = 2;

// One output as the mixer sees it. Owns its converter.
struct MixOutput : wavecore::OutputState {
    MixOutput() = default;
    MixOutput(const MixOutput&) = delete;
    MixOutput& operator=(const MixOutput&) = delete;
    ~MixOutput() override;
    void OnReset() override;

    // The output's format to the mix's, for an output at another rate than
    // the mix's; null for one at the mix rate (the mixer widens and spreads
    // its samples itself) and while there is no device.
    SDL_AudioStream* stream = nullptr;
};

// Mixes the outputs of a core into 16-bit stereo device buffers. Used by
// one thread at a time (the device's); every call but Open runs with the
// core's mutex held.
class DeviceMixer {
public:
    DeviceMixer() = default;
    DeviceMixer(const DeviceMixer&) = delete;
    DeviceMixer& operator=(const DeviceMixer&) = delete;
    ~DeviceMixer();

    // For a device at rate (frames a second). Where it is not the mix
    // rate, the mix goes through one converter to it; if that converter
    // cannot be made, the mix runs at the device's rate and every output
    // is converted.
    void Open(int rate);

    // Readies a new output whose format has been checked: a converter when
    // it is not at the mix rate. False (with SDL's error set) when SDL
    // cannot make one.
    bool Attach(MixOutput& out) const;

    // Fills frames stereo frames of device audio from every output of core
    // (its mutex held). Outputs that have run dry add silence.
    void Mix(wavecore::Core& core, int16_t* device, int frames);

    int MixRate() const { return mixRate; }

private:
    // Mixes frames at the mix rate into `mixed` (mutex held).
    void MixOutputs(wavecore::Core& core, int frames);
    // Puts an output's queue through its converter until it holds bytes.
    void Feed(wavecore::Core& core, MixOutput& out, int bytes);

    int mixRate = kMixRate;
    int deviceRate = kMixRate;
    SDL_AudioStream* toDevice = nullptr;  // null when the mix is at the device's rate
    std::vector<int32_t> mixed;
    std::vector<int16_t> limited;
    std::vector<int16_t> piece;
    std::vector<int16_t> widened;
};

}  // namespace platform::sdlmix

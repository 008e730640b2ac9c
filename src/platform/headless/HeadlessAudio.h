// Test control of the headless audio sink: outputs consume their queued
// buffers in virtual time (driven by AdvanceClock) and what each output
// played is recorded byte for byte, so tests can check what would have
// been heard. No audio device is ever opened.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Platform.h"

namespace platform::headless {

// Consumes ms of queued audio on every open output, one millisecond at a
// time (samplesPerSec * ms / 1000 frames, exact over a run), and delivers
// the completion callbacks of the buffers that finished within each
// millisecond before playing the next, as a driver gives its callback time
// to refill. First waits until every thread started with StartThread has
// ended; returns once every callback has run. Called by AdvanceClock; may
// be called from any thread but the callback thread.
void AudioAdvance(uint32_t ms);

// The open outputs, in the order they were opened.
std::vector<WaveOut> AudioOutputs();
int AudioOutputCount();

// About one open output; an unknown handle gives an empty answer.
WaveFormat AudioFormat(WaveOut out);
// The bytes the output played since it was opened or the record was last
// cleared, in order, as the device hears them (at the output's volume) (at most the first 16 MiB
// are kept; AudioBytesPlayed counts on).
std::vector<uint8_t> AudioPlayed(WaveOut out);
uint64_t AudioBytesPlayed(WaveOut out);
// Bytes of silence the output played between two pieces of sound because
// its queue had run dry: 0 when everything recorded was played without a
// gap. Silence after the last piece is not counted.
uint64_t AudioGapBytes(WaveOut out);
// Buffers queued and not yet done.
int AudioQueuedBuffers(WaveOut out);

// The virtual device: each millisecond it mixes what every output played
// in it, as 16-bit mono samples at kDeviceRate (each output at its volume,
// stereo outputs as the mean of their channels), and puts the sum through
// the same limiter as the real device. What it heard since the record was
// last cleared (at most the first 8 Mi samples), and the most outputs
// heard together in any one millisecond.
constexpr uint32_t kDeviceRate = 44100;
std::vector<int16_t> AudioDeviceHeard();
int AudioMostSounding();

// Forgets what every open output and the device have heard so far
// (records, counts, gaps).
void AudioClearRecord();

}  // namespace platform::headless

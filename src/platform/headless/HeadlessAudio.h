// Test control of the headless audio sink: outputs consume their queued
// buffers in virtual time (driven by AdvanceClock) and the mix of every
// output is recorded, so tests can check what would have been heard.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::headless {

// Consumes ms of queued audio on every open output and delivers the
// completion callbacks for the buffers that finished. Called by
// AdvanceClock.
void AudioAdvance(uint32_t ms);

}  // namespace platform::headless

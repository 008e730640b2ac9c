// Writer of the game's wave files: mono or multi-channel PCM, 8-bit
// (unsigned) or 16-bit (signed, little-endian), in the layout the reader
// expects: "RIFF", "WAVE", a 16-byte format chunk, one 12-byte "fact"
// chunk (the number of sample frames), then the data chunk. Used by the
// data compiler; files round-trip through SoundPlayer::LoadWave.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class OutStream;  // util/Stream.h

// Samples to write, interleaved by channel, as signed 16-bit values; an
// 8-bit file keeps the top eight bits of each, rounded to the nearest step.
struct WaveSamples {
    const int16_t* samples = nullptr;  // count values; may be null when count is 0
    size_t count = 0;                  // a multiple of channels
    uint32_t rate = 22050;             // sample frames per second
    uint16_t bits = 16;                // 8 or 16
    uint16_t channels = 1;
};

// Where the samples start in every file this writer makes.
constexpr uint32_t kWaveDataOffset = 56;

// The 8-bit sample for a 16-bit one: rounded to the nearest of the 256
// steps (halves away from zero), clamped, and offset by 128.
uint8_t WaveSample8(int16_t sample);

// Encodes the file. False when bits is not 8 or 16, channels is 0, the
// count is not a whole number of frames, the rate is 0, or the data would
// not fit the 32-bit lengths of the file.
bool EncodeWave(const WaveSamples& wave, std::vector<uint8_t>* bytes);
// Encodes and writes; false also when the stream takes fewer bytes.
bool WriteWave(OutStream& out, const WaveSamples& wave);

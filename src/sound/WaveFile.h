// The head of the game's wave files: "RIFF", "WAVE", the format chunk, one
// 12-byte chunk after it, then the data chunk.
//
//   0  "RIFF"          4  file size (ignored)   8  "WAVE"
//   12 format chunk id (any)                    16 N: format chunk size
//   20 format tag, channels, samples per second, average bytes per second,
//      block align, bits per sample (2, 2, 4, 4, 2, 2 bytes)
//   36 the rest of the format chunk (N - 16 bytes) and the 12-byte chunk
//   N + 32 data chunk id (any)   N + 36 data length L   N + 40 the samples
//
// A file whose format chunk is followed directly by the data chunk is read
// wrongly; the game's files always carry the extra chunk.
#pragma once

#include <cstdint>

#include "platform/Platform.h"
#include "util/Stream.h"

struct WaveFileInfo {
    platform::WaveFormat format;  // extraSize 0: plain PCM
    uint32_t dataOffset = 0;      // file offset of the samples
    uint32_t dataLength = 0;      // L as the file gives it; may exceed the file
};

// Reads the head of a wave file from the start of `file`. False when the
// file does not begin with "RIFF", has no "WAVE" tag, ends inside the head,
// or has a format chunk too small to hold the format fields. The format
// itself is not checked here; the audio output refuses what it cannot play.
bool ReadWaveFileHead(FileInStream& file, WaveFileInfo* info);

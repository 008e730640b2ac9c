// Encoding of the game's wave files.
#include "sound/WaveWriter.h"

#include "util/Stream.h"

namespace {

// Bytes go out low first and anything above bit 15 is dropped, so callers pass values that already
// fit. PutU32 builds on this: 0x00012345 becomes 45 23 01 00.
void PutU16(std::vector<uint8_t>* out, uint32_t value) {
    out->push_back(static_cast<uint8_t>(value));
    out->push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>* out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>* out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out->push_back(static_cast<uint8_t>(tag[i]));
    }
}

}  // namespace

// Integer division truncates toward zero, so half a step (128) is added to the magnitude and the
// sign put back afterwards. -128 gives -1 and then 127; 32767 rounds to 128, is clamped to 127 and
// gives 255. Negating -32768 is done in int and cannot overflow.
uint8_t WaveSample8(int16_t sample) {
    const int value = sample >= 0 ? (sample + 128) / 256 : -((-sample + 128) / 256);
    const int clamped = value > 127 ? 127 : (value < -128 ? -128 : value);
    return static_cast<uint8_t>(clamped + 128);
}

bool EncodeWave(const WaveSamples& wave, std::vector<uint8_t>* bytes) {
    // The zero test on channels must stay ahead of the modulo, which would otherwise divide by
    // zero.
    if ((wave.bits != 8 && wave.bits != 16) || wave.channels == 0 || wave.rate == 0 ||
        wave.count % wave.channels != 0 || (wave.count > 0 && wave.samples == nullptr)) {
        return false;
    }
    const uint32_t sampleBytes = wave.bits / 8u;
    // Sizes are worked out in 64 bits so that the limit check below sees the true values rather
    // than wrapped ones.
    const uint64_t blockAlign = uint64_t{sampleBytes} * wave.channels;
    const uint64_t dataLength = uint64_t{wave.count} * sampleBytes;
    // RIFF chunks are padded to an even length; the pad byte is not data.
    const uint64_t padded = dataLength + (dataLength & 1);
    const uint64_t byteRate = uint64_t{wave.rate} * blockAlign;
    if (blockAlign > UINT16_MAX || byteRate > UINT32_MAX || kWaveDataOffset + padded > UINT32_MAX) {
        return false;
    }
    // The output is first touched here, so a refused wave leaves the caller's bytes as they were.
    bytes->clear();
    bytes->reserve(static_cast<size_t>(kWaveDataOffset + padded));
    PutTag(bytes, "RIFF");
    // Counts everything after these first 8 bytes, pad included. Three mono 8-bit samples give 48
    // + 4 = 52 here, while the data chunk's own length stays 3.
    PutU32(bytes, static_cast<uint32_t>(kWaveDataOffset - 8 + padded));
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutU32(bytes, 16);
    PutU16(bytes, 1);  // PCM
    PutU16(bytes, wave.channels);
    PutU32(bytes, wave.rate);
    PutU32(bytes, static_cast<uint32_t>(byteRate));
    PutU16(bytes, static_cast<uint32_t>(blockAlign));
    PutU16(bytes, wave.bits);
    // The one chunk the reader skips between the format and the data.
    PutTag(bytes, "fact");
    PutU32(bytes, 4);
    PutU32(bytes, static_cast<uint32_t>(wave.count / wave.channels));
    PutTag(bytes, "data");
    PutU32(bytes, static_cast<uint32_t>(dataLength));
    for (size_t i = 0; i < wave.count; ++i) {
        if (wave.bits == 8) {
            bytes->push_back(WaveSample8(wave.samples[i]));
        } else {
            PutU16(bytes, static_cast<uint16_t>(wave.samples[i]));
        }
    }
    if (padded != dataLength) {
        bytes->push_back(0);
    }
    return true;
}

bool WriteWave(OutStream& out, const WaveSamples& wave) {
    std::vector<uint8_t> bytes;
    if (!EncodeWave(wave, &bytes)) {
        return false;
    }
    // Written in pieces that fit the stream's int sizes.
    constexpr size_t kPiece = 1 << 20;
    // A short write ends the loop at once; pieces written before it stay in the stream.
    for (size_t at = 0; at < bytes.size(); at += kPiece) {
        const size_t n = bytes.size() - at < kPiece ? bytes.size() - at : kPiece;
        if (out.Write(bytes.data() + at, static_cast<int>(n)) != static_cast<int>(n)) {
            return false;
        }
    }
    return true;
}

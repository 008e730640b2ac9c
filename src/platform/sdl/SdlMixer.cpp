// The device mix: outputs at the mix rate are widened, spread to both
// channels and added at their gain in loops of our own, in blocks of fixed
// length the compiler turns into vector code; an output at another rate
// goes through its own SDL_AudioStream; the sum is limited and, when the
// device runs at another rate, converted once for all outputs.
#include "platform/sdl/SdlMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace platform::sdlmix {

MixOutput::~MixOutput() {
    if (stream != nullptr) {
        SDL_FreeAudioStream(stream);
    }
}

void MixOutput::OnReset() {
    if (stream != nullptr) {
        SDL_AudioStreamClear(stream);
    }
}

namespace {

// Frames of one block of the direct mix: a fixed trip count lets the
// compiler vectorise the loops without a scalar remainder.
constexpr int kBlock = 64;

// The samples of one block, copied out of the queue's bytes (which may
// alias anything and need not be aligned) into a plain local array.
template <int kBits>
using BlockSample = std::conditional_t<kBits == 8, uint8_t, int16_t>;

// One sample as a signed value at the gain, in 16-bit units: 8-bit samples
// around their middle 128, exactly (their widening by 256 and the gain's
// 1/256 cancel); 16-bit ones rounded toward zero, as wavecore::AddScaled
// does.
template <int kBits>
inline int32_t Scaled(BlockSample<kBits> sample, int32_t gain) {
    if constexpr (kBits == 8) {
        return (static_cast<int32_t>(sample) - 128) * gain;
    } else {
        return static_cast<int32_t>(sample) * gain / wavecore::kFullGain;
    }
}

// Adds `frames` frames (at most kBlock) to a stereo mix. Inlined with
// frames == kBlock, the loops have a fixed trip count.
template <int kBits, int kChannels>
inline void AddBlock(const uint8_t* data, int frames, int32_t gain, int32_t* mix) {
    BlockSample<kBits> block[kBlock * kChannels];
    std::memcpy(block, data, static_cast<size_t>(frames) * kChannels * sizeof(block[0]));
    if constexpr (kBits == 16 && SDL_BYTEORDER != SDL_LIL_ENDIAN) {
        for (int i = 0; i < frames * kChannels; ++i) {
            block[i] = static_cast<int16_t>(SDL_SwapLE16(static_cast<uint16_t>(block[i])));
        }
    }
    for (std::ptrdiff_t f = 0; f < frames; ++f) {
        if constexpr (kChannels == 1) {
            const int32_t value = Scaled<kBits>(block[f], gain);
            mix[2 * f] += value;
            mix[2 * f + 1] += value;
        } else {
            mix[2 * f] += Scaled<kBits>(block[2 * f], gain);
            mix[2 * f + 1] += Scaled<kBits>(block[2 * f + 1], gain);
        }
    }
}

template <int kBits, int kChannels>
void AddDirect(const uint8_t* data, int frames, int32_t gain, int32_t* mix) {
    constexpr std::ptrdiff_t kFrameBytes = std::ptrdiff_t{kBits / 8} * kChannels;
    std::ptrdiff_t f = 0;
    for (; f + kBlock <= frames; f += kBlock) {
        AddBlock<kBits, kChannels>(data + f * kFrameBytes, kBlock, gain, mix + 2 * f);
    }
    AddBlock<kBits, kChannels>(data + f * kFrameBytes, static_cast<int>(frames - f), gain,
                               mix + 2 * f);
}

// Adds whole frames of an output's format (at the mix rate) to the mix.
void AddFormatted(const WaveFormat& format, const uint8_t* data, int frames, int32_t gain,
                  int32_t* mix) {
    if (format.bitsPerSample == 8) {
        if (format.channels == 1) {
            AddDirect<8, 1>(data, frames, gain, mix);
        } else {
            AddDirect<8, 2>(data, frames, gain, mix);
        }
    } else if (format.channels == 1) {
        AddDirect<16, 1>(data, frames, gain, mix);
    } else {
        AddDirect<16, 2>(data, frames, gain, mix);
    }
}

}  // namespace

DeviceMixer::~DeviceMixer() {
    if (toDevice != nullptr) {
        SDL_FreeAudioStream(toDevice);
    }
}

void DeviceMixer::Open(int rate) {
    mixRate = kMixRate;
    deviceRate = rate;
    if (rate == kMixRate) {
        return;
    }
    toDevice =
        SDL_NewAudioStream(AUDIO_S16SYS, kMixChannels, kMixRate, AUDIO_S16SYS, kMixChannels, rate);
    if (toDevice == nullptr) {
        mixRate = rate;
    }
}

bool DeviceMixer::Attach(MixOutput& out) const {
    if (static_cast<int>(out.format.samplesPerSec) == mixRate) {
        return true;
    }
    // 8-bit samples are widened before they go in (see Feed), so every
    // converter takes 16-bit input. Files hold little-endian samples; on a
    // little-endian host the two formats are the same.
    // NOLINTNEXTLINE(bugprone-branch-clone)
    const SDL_AudioFormat source = out.format.bitsPerSample == 8 ? AUDIO_S16SYS : AUDIO_S16LSB;
    out.stream = SDL_NewAudioStream(source, static_cast<Uint8>(out.format.channels),
                                    static_cast<int>(out.format.samplesPerSec), AUDIO_S16SYS,
                                    kMixChannels, mixRate);
    return out.stream != nullptr;
}

void DeviceMixer::Mix(wavecore::Core& core, int16_t* device, int frames) {
    const int samples = frames * kMixChannels;
    if (toDevice == nullptr) {
        MixOutputs(core, frames);
        // However many outputs sound at once, the limiter keeps the sum
        // below full scale.
        wavecore::LimitMix(mixed.data(), device, samples);
        return;
    }
    // The mix rate's share of a device buffer, rounded up; the converter
    // keeps what is left over for the next buffer.
    const int step = static_cast<int>((int64_t{frames} * mixRate + deviceRate - 1) / deviceRate);
    const int stepFrames = std::max(1, step);
    const int bytes = samples * static_cast<int>(sizeof(int16_t));
    while (SDL_AudioStreamAvailable(toDevice) < bytes) {
        MixOutputs(core, stepFrames);
        if (limited.size() < mixed.size()) {
            limited.resize(mixed.size());
        }
        wavecore::LimitMix(mixed.data(), limited.data(), stepFrames * kMixChannels);
        if (SDL_AudioStreamPut(toDevice, limited.data(),
                               stepFrames * kMixChannels * static_cast<int>(sizeof(int16_t))) !=
            0) {
            break;
        }
    }
    const int got = std::max(0, SDL_AudioStreamGet(toDevice, device, bytes));
    std::memset(reinterpret_cast<uint8_t*>(device) + got, 0, static_cast<size_t>(bytes - got));
}

void DeviceMixer::MixOutputs(wavecore::Core& core, int frames) {
    const size_t samples = static_cast<size_t>(frames) * kMixChannels;
    if (mixed.size() < samples) {
        mixed.resize(samples);
        piece.resize(samples);
    }
    std::fill(mixed.begin(), mixed.begin() + static_cast<std::ptrdiff_t>(samples), 0);
    for (wavecore::OutputState* state : core.outputs) {
        MixOutput& out = static_cast<MixOutput&>(*state);
        // The volume applies here, so a change is heard within one device
        // buffer.
        const int32_t gain = out.gain;
        if (out.stream == nullptr) {
            const uint32_t align = out.format.blockAlign;
            int32_t* at = mixed.data();
            core.Consume(out, static_cast<uint32_t>(frames) * align,
                         [&out, &at, align, gain](const uint8_t* data, uint32_t count) {
                             const int taken = static_cast<int>(count / align);
                             AddFormatted(out.format, data, taken, gain, at);
                             at += std::ptrdiff_t{taken} * kMixChannels;
                         });
            continue;
        }
        const int bytes = static_cast<int>(samples * sizeof(int16_t));
        Feed(core, out, bytes);
        const int got = std::max(0, SDL_AudioStreamGet(out.stream, piece.data(), bytes));
        wavecore::AddScaled(mixed.data(), piece.data(), got / 2, gain);
    }
}

void DeviceMixer::Feed(wavecore::Core& core, MixOutput& out, int bytes) {
    // About 5 ms of source audio per step, so a buffer is done close to
    // when it is heard.
    const uint32_t frames = std::clamp<uint32_t>(out.format.samplesPerSec / 200, 1, 1024);
    const uint32_t chunk = frames * out.format.blockAlign;
    const bool widen = out.format.bitsPerSample == 8;
    while (SDL_AudioStreamAvailable(out.stream) < bytes && !out.queue.empty()) {
        core.Consume(out, chunk, [this, &out, widen](const uint8_t* data, uint32_t count) {
            if (count == 0) {
                return;
            }
            if (!widen) {
                SDL_AudioStreamPut(out.stream, data, static_cast<int>(count));
                return;
            }
            // Unsigned 8-bit to signed 16-bit. The converter pads with
            // zero bytes when flushed, which is silence only for signed
            // samples.
            widened.resize(count);
            for (uint32_t i = 0; i < count; ++i) {
                widened[i] = static_cast<int16_t>((data[i] - 128) * 256);
            }
            SDL_AudioStreamPut(out.stream, widened.data(), static_cast<int>(count * 2));
        });
    }
    if (SDL_AudioStreamAvailable(out.stream) < bytes && out.queue.empty()) {
        // Nothing more is coming for now: let the converter give out what
        // it still holds.
        SDL_AudioStreamFlush(out.stream);
    }
}

}  // namespace platform::sdlmix

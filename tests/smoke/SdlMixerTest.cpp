// Tests of the SDL backend's device mix (sdlmix::DeviceMixer) on outputs of
// the layer's core, with no audio device: the exact samples of the direct
// loops for each format, the limiter on their sum, buffers done as they
// are taken, and the converted paths (an output at another rate, a device
// at another rate) keeping level and pace.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Platform.h"
#include "platform/WaveOutCore.h"
#include "platform/sdl/SdlMixer.h"

namespace {

using platform::WaveFormat;
using platform::WaveHeader;
using platform::sdlmix::DeviceMixer;
using platform::sdlmix::kMixRate;
using platform::sdlmix::MixOutput;
namespace wavecore = platform::wavecore;

WaveFormat Format(int bits, int channels, int rate) {
    WaveFormat format{};
    format.formatTag = 1;
    format.channels = static_cast<uint16_t>(channels);
    format.bitsPerSample = static_cast<uint16_t>(bits);
    format.samplesPerSec = static_cast<uint32_t>(rate);
    format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
    return format;
}

// 16-bit samples as the bytes of a file.
std::vector<uint8_t> Bytes16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes;
    for (int16_t s : samples) {
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) & 0xFF));
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    return bytes;
}

// A core with outputs, each with one buffer queued, mixed by one mixer.
class MixRig {
public:
    explicit MixRig(int deviceRate) { mixer.Open(deviceRate); }
    ~MixRig() {
        for (MixOutput* out : outs) {
            core.Reset(out->handle);
            core.Close(out->handle);
        }
    }

    // Queues bytes on a new output of the format at a gain; null on failure.
    MixOutput* Play(const WaveFormat& format, std::vector<uint8_t> bytes, int gain) {
        auto out = std::make_unique<MixOutput>();
        // The core only compares handles: any distinct pointer serves.
        out->handle = reinterpret_cast<platform::WaveOut>(out.get());
        out->format = format;
        if (!mixer.Attach(*out) ||
            core.Register(out.get(), format, nullptr, 0) != platform::WaveOk) {
            return nullptr;
        }
        MixOutput* raw = out.release();  // the core deletes it when closed
        outs.push_back(raw);
        raw->gain = gain;
        data.push_back(std::move(bytes));
        headers.push_back(std::make_unique<WaveHeader>());
        WaveHeader& header = *headers.back();
        header.data = reinterpret_cast<char*>(data.back().data());
        header.bufferLength = static_cast<uint32_t>(data.back().size());
        core.Prepare(raw->handle, &header);
        core.Write(raw->handle, &header);
        return raw;
    }

    // One device buffer of frames stereo frames.
    std::vector<int16_t> Mix(int frames) {
        std::vector<int16_t> device(static_cast<size_t>(frames) * 2, 12345);
        std::lock_guard<std::mutex> lock(core.mutex);
        mixer.Mix(core, device.data(), frames);
        return device;
    }

    bool Done(size_t output) const { return (headers[output]->flags & platform::WaveDone) != 0; }

    wavecore::Core core;
    DeviceMixer mixer;
    std::vector<MixOutput*> outs;
    std::vector<std::vector<uint8_t>> data;
    std::vector<std::unique_ptr<WaveHeader>> headers;
};

// At the mix rate every format is taken by the mixer's own loops: each
// sample at its gain exactly (16-bit ones rounded toward zero, so a quiet
// negative sample does not become -1 at a low volume), mono spread to both
// channels, and silence once the buffer has run out, which is then done.
TEST(SdlMixerTest, DirectFormatsGiveExactSamples) {
    // 200 frames: more than three of the mixer's blocks and a remainder.
    std::vector<int16_t> ramp;
    ramp.reserve(200);
    for (int i = 0; i < 200; ++i) {
        ramp.push_back(static_cast<int16_t>((i % 2 == 0 ? 1 : -1) * (i * 97 % 24000)));
    }
    std::vector<uint8_t> bytes8;
    bytes8.reserve(200);
    for (int i = 0; i < 200; ++i) {
        bytes8.push_back(static_cast<uint8_t>(i * 37 % 256));
    }
    struct Case {
        int bits;
        int channels;
        int gain;
    };
    for (const Case& c : {Case{16, 1, 256}, Case{16, 1, 77}, Case{16, 2, 200}, Case{8, 1, 256},
                          Case{8, 1, 3}, Case{8, 2, 128}}) {
        SCOPED_TRACE(testing::Message()
                     << c.bits << "-bit, " << c.channels << " channels, gain " << c.gain);
        MixRig rig(kMixRate);
        const std::vector<uint8_t> bytes = c.bits == 16 ? Bytes16(ramp) : bytes8;
        ASSERT_NE(rig.Play(Format(c.bits, c.channels, kMixRate), bytes, c.gain), nullptr);
        const int frames = 200 / c.channels;
        const std::vector<int16_t> heard = rig.Mix(512);
        for (int f = 0; f < 512; ++f) {
            for (int ch = 0; ch < 2; ++ch) {
                int expected = 0;
                if (f < frames) {
                    const int index = f * c.channels + (c.channels == 2 ? ch : 0);
                    expected = c.bits == 16
                                   ? wavecore::ScaleSample(ramp[static_cast<size_t>(index)], c.gain)
                                   : (bytes8[static_cast<size_t>(index)] - 128) * c.gain;
                }
                // Loud 8-bit samples pass the knee: the device hears them
                // through the limiter like every sum.
                ASSERT_EQ(heard[static_cast<size_t>(f) * 2 + static_cast<size_t>(ch)],
                          wavecore::LimitSample(expected))
                    << "frame " << f << " channel " << ch;
            }
        }
        EXPECT_TRUE(rig.Done(0));
    }
}

// Loud outputs add up beyond the knee: the device hears their sum through
// the limiter's curve, below its ceiling, and quiet stretches as they are.
TEST(SdlMixerTest, SumOfLoudOutputsGoesThroughTheLimiter) {
    MixRig rig(kMixRate);
    std::vector<int16_t> loud(512);
    for (size_t i = 0; i < loud.size(); ++i) {
        loud[i] = static_cast<int16_t>(i < 256 ? 30000 : (i % 3 == 0 ? -1000 : 700));
    }
    for (int v = 0; v < 4; ++v) {
        ASSERT_NE(rig.Play(Format(16, 1, kMixRate), Bytes16(loud), wavecore::kFullGain), nullptr);
    }
    const std::vector<int16_t> heard = rig.Mix(512);
    for (size_t f = 0; f < 512; ++f) {
        const int16_t expected = wavecore::LimitSample(4 * loud[f]);
        ASSERT_EQ(heard[2 * f], expected) << f;
        ASSERT_EQ(heard[2 * f + 1], expected) << f;
    }
    EXPECT_LT(heard[0], wavecore::kLimitCeiling);
    EXPECT_GT(heard[0], wavecore::kLimitKnee);
}

// The paths through a converter: an 8-bit output at half the mix rate (as
// some of the game's sounds are) and the whole mix to a device at twice
// it (or at 48 kHz, no multiple of it). Each keeps a steady level and
// takes the queue at its own pace.
TEST(SdlMixerTest, ConvertedRatesKeepLevelAndPace) {
    struct Case {
        int sourceRate;
        int deviceRate;
    };
    for (const Case& c : {Case{11025, kMixRate}, Case{kMixRate, 44100}, Case{11025, 44100},
                          Case{kMixRate, 48000}}) {
        SCOPED_TRACE(testing::Message() << c.sourceRate << " Hz into a device at " << c.deviceRate);
        MixRig rig(c.deviceRate);
        // Two seconds of a steady level 8-bit mono.
        ASSERT_NE(rig.Play(Format(8, 1, c.sourceRate),
                           std::vector<uint8_t>(static_cast<size_t>(c.sourceRate) * 2, 128 + 40),
                           wavecore::kFullGain),
                  nullptr);
        // One second of device buffers.
        const int buffers = c.deviceRate / 512;
        std::vector<int16_t> last;
        for (int b = 0; b < buffers; ++b) {
            last = rig.Mix(512);
        }
        for (int16_t s : last) {
            ASSERT_NEAR(s, 40 * 256, 40 * 256 / 50);
        }
        // About one second of the two taken, not two (an output's converter
        // reads up to some 80 ms ahead).
        std::lock_guard<std::mutex> lock(rig.core.mutex);
        ASSERT_EQ(rig.outs[0]->queue.size(), 1u);
        const double taken = static_cast<double>(rig.outs[0]->queue.front().offset) / c.sourceRate;
        EXPECT_NEAR(taken, 512.0 * buffers / c.deviceRate, 0.1);
    }
}

}  // namespace

// What the SDL backend's device mix costs per device buffer of 512 frames
// for 1, 4, 16 and 64 voices, run through the device callback's own code
// (sdlmix::DeviceMixer) over real outputs of the layer's core: each voice a
// loud 22,050 Hz 16-bit mono tone, as the game's sounds are. The device at
// 22,050 Hz, the rate it asks for, and at 44,100 Hz, where the hardware
// insists on it. `core` is the share of one core the mix takes (its CPU
// time over the length of the sound it makes), `vs1` its cost against one
// voice at the same rate; compare within one run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/Platform.h"
#include "platform/WaveOutCore.h"
#include "platform/sdl/SdlMixer.h"

namespace {

using platform::sdlmix::DeviceMixer;
using platform::sdlmix::kMixRate;
using platform::sdlmix::MixOutput;

constexpr int kDeviceFrames = 512;

// One voice: an output of the core with one second of its tone queued,
// queued again whenever it has played out.
struct Voice {
    MixOutput* out = nullptr;  // owned by the core once registered
    std::vector<int16_t> tone;
    platform::WaveHeader header{};
};

// Mixes one device buffer, as the device callback does.
void MixBuffer(platform::wavecore::Core& core, DeviceMixer& mixer, int16_t* device) {
    std::lock_guard<std::mutex> lock(core.mutex);
    mixer.Mix(core, device, kDeviceFrames);
}

void BM_DeviceMix(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const int deviceRate = static_cast<int>(state.range(1));
    platform::wavecore::Core core;
    DeviceMixer mixer;
    mixer.Open(deviceRate);
    platform::WaveFormat format{};
    format.formatTag = 1;
    format.channels = 1;
    format.samplesPerSec = kMixRate;
    format.bitsPerSample = 16;
    format.blockAlign = 2;
    format.avgBytesPerSec = kMixRate * 2;
    std::vector<Voice> all(static_cast<size_t>(voices));
    for (int v = 0; v < voices; ++v) {
        Voice& voice = all[static_cast<size_t>(v)];
        // A loud tone per voice, a little apart in pitch.
        for (int i = 0; i < kMixRate; ++i) {
            voice.tone.push_back(static_cast<int16_t>(
                20000.0 * std::sin(2.0 * 3.14159265 * (220.0 + 7.0 * v) * i / kMixRate)));
        }
        voice.out = new MixOutput;
        // The core only compares handles: any distinct pointer serves.
        voice.out->handle = reinterpret_cast<platform::WaveOut>(voice.out);
        voice.out->format = format;
        if (!mixer.Attach(*voice.out) ||
            core.Register(voice.out, format, nullptr, 0) != platform::WaveOk) {
            delete voice.out;
            voice.out = nullptr;
            state.SkipWithError("no output");
            break;
        }
        voice.out->gain = platform::wavecore::GainOf(0.9f);
        voice.header.data = reinterpret_cast<char*>(voice.tone.data());
        voice.header.bufferLength = static_cast<uint32_t>(voice.tone.size() * 2);
        core.Prepare(voice.out->handle, &voice.header);
        core.Write(voice.out->handle, &voice.header);
    }
    std::vector<int16_t> device(size_t{kDeviceFrames} * 2);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        MixBuffer(core, mixer, device.data());
        benchmark::DoNotOptimize(device.data());
        // Only this thread and the mix (called from it) touch the flags.
        for (Voice& voice : all) {
            if (voice.out != nullptr && (voice.header.flags & platform::WaveDone) != 0) {
                core.Write(voice.out->handle, &voice.header);
            }
        }
    }
    // Against one voice at the same rate, measured just before in this run.
    const double perBuffer =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    static std::map<int, double> oneVoice;
    if (voices == 1) {
        oneVoice[deviceRate] = perBuffer;
    }
    if (oneVoice.count(deviceRate) != 0) {
        state.counters["vs1"] = perBuffer / oneVoice[deviceRate];
    }
    const double bufferSeconds = static_cast<double>(kDeviceFrames) / deviceRate;
    state.counters["core"] = benchmark::Counter(
        bufferSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    for (Voice& voice : all) {
        if (voice.out != nullptr) {
            core.Reset(voice.out->handle);
            core.Close(voice.out->handle);
        }
    }
}
// One voice first at each rate, for vs1.
BENCHMARK(BM_DeviceMix)->ArgsProduct({{1, 4, 16, 64}, {22050, 44100}});

}  // namespace

BENCHMARK_MAIN();

// What the SDL backend's device mix costs per device buffer (about 11.6
// ms) for 1, 4, 16 and 64 voices: each voice's 22050 Hz mono samples
// through its SDL_AudioStream to the device's stereo format, added at its
// gain, and the sum through the limiter, as the device callback does.
// `core` is the share of one core the mix takes in real time. The device
// runs at 22050 Hz, the sounds' own rate; 44100 Hz, where every voice is
// resampled, is measured beside it. Compare within one run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/WaveOutCore.h"

namespace {

constexpr int kSourceRate = 22050;

void BM_DeviceMix(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const int kDeviceRate = static_cast<int>(state.range(1));
    // The same 11.6 ms per buffer at either rate.
    const int kDeviceFrames = kDeviceRate == 44100 ? 512 : 256;
    std::vector<SDL_AudioStream*> streams;
    for (int v = 0; v < voices; ++v) {
        streams.push_back(
            SDL_NewAudioStream(AUDIO_S16LSB, 1, kSourceRate, AUDIO_S16SYS, 2, kDeviceRate));
        if (streams.back() == nullptr) {
            state.SkipWithError("no audio stream");
            return;
        }
    }
    // A loud tone per voice, a little apart in pitch.
    std::vector<std::vector<int16_t>> sources(static_cast<size_t>(voices));
    for (int v = 0; v < voices; ++v) {
        for (int i = 0; i < kSourceRate; ++i) {
            sources[static_cast<size_t>(v)].push_back(static_cast<int16_t>(
                20000.0 * std::sin(2.0 * 3.14159265 * (220.0 + 7.0 * v) * i / kSourceRate)));
        }
    }
    const int bytes = kDeviceFrames * 2 * 2;
    const int sourceFrames = kDeviceFrames * kSourceRate / kDeviceRate;
    std::vector<int32_t> mixed(static_cast<size_t>(bytes / 2));
    std::vector<int16_t> piece(static_cast<size_t>(bytes / 2));
    std::vector<int16_t> out(static_cast<size_t>(bytes / 2));
    size_t position = 0;
    for (auto _ : state) {
        std::fill(mixed.begin(), mixed.end(), 0);
        for (int v = 0; v < voices; ++v) {
            SDL_AudioStream* stream = streams[static_cast<size_t>(v)];
            const std::vector<int16_t>& source = sources[static_cast<size_t>(v)];
            while (SDL_AudioStreamAvailable(stream) < bytes) {
                SDL_AudioStreamPut(stream, source.data() + position % (source.size() - 1024),
                                   sourceFrames * 2);
                position += static_cast<size_t>(sourceFrames);
            }
            const int got = SDL_AudioStreamGet(stream, piece.data(), bytes);
            platform::wavecore::AddScaled(mixed.data(), piece.data(), got / 2, 230);
        }
        platform::wavecore::LimitMix(mixed.data(), out.data(), bytes / 2);
        benchmark::DoNotOptimize(out.data());
    }
    const double bufferSeconds = static_cast<double>(kDeviceFrames) / kDeviceRate;
    state.counters["core"] = benchmark::Counter(
        bufferSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    for (SDL_AudioStream* stream : streams) {
        SDL_FreeAudioStream(stream);
    }
}
BENCHMARK(BM_DeviceMix)->ArgsProduct({{1, 4, 16, 64}, {44100, 22050}});

}  // namespace

BENCHMARK_MAIN();

// The wave-out layer into Web Audio. The page's audio node (a script
// processor, on the page's main thread) asks for device frames at the
// context's rate; every open output's queue is resampled (linearly) to that
// rate and mixed in at its volume. Buffers are done once their last bytes
// have been taken, and their callbacks run on the layer's callback thread.
//
// Until the page may play sound (browsers wait for the player's first
// touch or key) the outputs play silently: the main loop consumes their
// queues in real time, so the game runs the same without sound.
#include <emscripten.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/WaveOutCore.h"
#include "platform/web/WebBackend.h"

namespace platform {

struct WaveOutImpl : wavecore::OutputState {
    void OnReset() override {
        pending.clear();
        position = 0.0;
    }

    // Source frames taken from the queue and not yet mixed: stereo,
    // interleaved, -1..1, at the output's volume.
    std::vector<float> pending;
    double position = 0.0;      // where the next device frame reads in pending
    double silentFrames = 0.0;  // frames owed while silent, fractional
};

namespace {

struct WebAudio {
    wavecore::Core core;
    std::atomic<bool> running{false};
    double lastSilentMs = -1.0;
};

WebAudio& Audio() {
    static WebAudio audio;
    return audio;
}

// Takes up to `frames` source frames from an output's queue into pending
// (mutex held). Returns the frames taken.
uint32_t Take(WaveOutImpl& out, uint32_t frames) {
    const WaveFormat& format = out.format;
    const float gain = static_cast<float>(out.gain) / wavecore::kFullGain;
    const uint32_t bytes = frames * format.blockAlign;
    const uint32_t taken =
        Audio().core.Consume(out, bytes, [&](const uint8_t* data, uint32_t count) {
            const uint32_t step = format.blockAlign;
            for (uint32_t i = 0; i + step <= count; i += step) {
                float left = 0.0f;
                float right = 0.0f;
                if (format.bitsPerSample == 8) {
                    left = (static_cast<float>(data[i]) - 128.0f) / 128.0f;
                    right = format.channels == 2
                                ? (static_cast<float>(data[i + 1]) - 128.0f) / 128.0f
                                : left;
                } else {
                    left = static_cast<float>(static_cast<int16_t>(data[i] | (data[i + 1] << 8))) /
                           32768.0f;
                    right = format.channels == 2 ? static_cast<float>(static_cast<int16_t>(
                                                       data[i + 2] | (data[i + 3] << 8))) /
                                                       32768.0f
                                                 : left;
                }
                out.pending.push_back(left * gain);
                out.pending.push_back(right * gain);
            }
        });
    return taken / format.blockAlign;
}

// Mixes `frames` device frames of one output into mix (stereo, at rate).
void MixOutput(WaveOutImpl& out, float* mix, int frames, int rate) {
    const double step = static_cast<double>(out.format.samplesPerSec) / rate;
    const double last = out.position + step * frames;
    const size_t need = static_cast<size_t>(std::ceil(last)) + 2;
    const size_t have = out.pending.size() / 2;
    if (have < need) {
        Take(out, static_cast<uint32_t>(need - have));
    }
    const size_t available = out.pending.size() / 2;
    for (int i = 0; i < frames; ++i) {
        const double at = out.position + step * i;
        const size_t index = static_cast<size_t>(at);
        if (index + 1 >= available) {
            break;  // the queue ran dry
        }
        const float t = static_cast<float>(at - static_cast<double>(index));
        const float* a = &out.pending[index * 2];
        mix[i * 2] += a[0] + (a[2] - a[0]) * t;
        mix[i * 2 + 1] += a[1] + (a[3] - a[1]) * t;
    }
    const size_t used = static_cast<size_t>(last);
    if (used + 1 >= available) {
        // Ran dry: the next buffer starts afresh.
        out.pending.clear();
        out.position = 0.0;
        return;
    }
    out.pending.erase(out.pending.begin(),
                      out.pending.begin() + static_cast<std::ptrdiff_t>(used * 2));
    out.position = last - static_cast<double>(used);
}

}  // namespace

namespace web {

void PaceSilentAudio(double nowMs) {
    WebAudio& audio = Audio();
    const double last = audio.lastSilentMs;
    audio.lastSilentMs = nowMs;
    if (audio.running.load() || last < 0.0) {
        return;
    }
    // At most a quarter of a second at once: a page that was asleep does
    // not finish every sound at one go.
    const double elapsed = std::min(nowMs - last, 250.0);
    std::lock_guard<std::mutex> lock(audio.core.mutex);
    for (wavecore::OutputState* state : audio.core.outputs) {
        WaveOutImpl& out = *static_cast<WaveOutImpl*>(state);
        out.silentFrames += elapsed * out.format.samplesPerSec / 1000.0;
        const uint32_t frames = static_cast<uint32_t>(out.silentFrames);
        out.silentFrames -= frames;
        Take(out, frames);
        out.pending.clear();
        out.position = 0.0;
    }
}

}  // namespace web

WaveResult WaveOutOpen(WaveOut* out, const WaveFormat& format, WaveCallback callback,
                       uintptr_t instance) {
    if (out == nullptr) {
        return WaveError;
    }
    *out = nullptr;
    if (!wavecore::FormatSupported(format)) {
        return WaveBadFormat;
    }
    WaveOutImpl* impl = new (std::nothrow) WaveOutImpl;
    if (impl == nullptr) {
        return WaveError;
    }
    impl->handle = impl;
    const WaveResult result = Audio().core.Register(impl, format, callback, instance);
    if (result != WaveOk) {
        delete impl;
        return result;
    }
    *out = impl;
    return WaveOk;
}

WaveResult WaveOutPrepareHeader(WaveOut out, WaveHeader* header) {
    return Audio().core.Prepare(out, header);
}
WaveResult WaveOutUnprepareHeader(WaveOut out, WaveHeader* header) {
    return Audio().core.Unprepare(out, header);
}
WaveResult WaveOutWrite(WaveOut out, WaveHeader* header) {
    return Audio().core.Write(out, header);
}
WaveResult WaveOutReset(WaveOut out) {
    return Audio().core.Reset(out);
}
WaveResult WaveOutSetVolume(WaveOut out, float volume) {
    return Audio().core.SetVolume(out, volume);
}
WaveResult WaveOutClose(WaveOut out) {
    return Audio().core.Close(out);
}

std::string AudioProblem() {
    // The page's audio context starts with the player's first key or
    // touch, as browsers require; until then the outputs run silent in
    // real time, which is not a fault to report.
    return std::string();
}

Thread StartThread(ThreadFunction function, void* arg) {
    return Audio().core.StartThread(function, arg);
}
bool WaitThread(Thread thread, uint32_t ms) {
    return Audio().core.WaitThread(thread, ms);
}
void CloseThread(Thread thread) {
    Audio().core.CloseThread(thread);
}

}  // namespace platform

extern "C" {

// The page's audio node: fills frames stereo frames (interleaved) at rate.
EMSCRIPTEN_KEEPALIVE void zarnoth_web_audio_mix(float* mix, int frames, int rate) {
    platform::WebAudio& audio = platform::Audio();
    for (int i = 0; i < frames * 2; ++i) {
        mix[i] = 0.0f;
    }
    if (rate <= 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(audio.core.mutex);
    for (platform::wavecore::OutputState* state : audio.core.outputs) {
        platform::MixOutput(*static_cast<platform::WaveOutImpl*>(state), mix, frames, rate);
    }
    for (int i = 0; i < frames * 2; ++i) {
        mix[i] = mix[i] > 1.0f ? 1.0f : (mix[i] < -1.0f ? -1.0f : mix[i]);
    }
}

// Whether the page's audio node is playing (the context runs).
EMSCRIPTEN_KEEPALIVE void zarnoth_web_audio_running(int running) {
    platform::Audio().running.store(running != 0);
}

}  // extern "C"

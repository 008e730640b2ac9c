// SDL audio out: one audio device, opened at the first WaveOutOpen and
// shared by every output. Each output converts its format to the device's
// with an SDL_AudioStream; the device callback mixes all outputs. Buffers
// are done once the device has taken their last bytes, and their
// callbacks run on the layer's callback thread, never in SDL's.
//
// When no device can be opened the outputs play silently: a pacing thread
// consumes their queues in real time, so the game runs the same without
// sound.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Platform.h"
#include "platform/WaveOutCore.h"

namespace platform {

struct WaveOutImpl : wavecore::OutputState {
    ~WaveOutImpl() override {
        if (stream != nullptr) {
            SDL_FreeAudioStream(stream);
        }
    }
    void OnReset() override {
        if (stream != nullptr) {
            SDL_AudioStreamClear(stream);
        }
    }

    SDL_AudioStream* stream = nullptr;  // null while silent
    std::chrono::steady_clock::time_point opened;
    uint64_t framesPlayed = 0;  // silent mode only
};

namespace {

// 512 frames at 22.05 kHz: about 23 ms per device buffer, so an effect
// starts within a few tens of milliseconds, and the device's thread wakes
// about 43 times a second (each wake costs more than the mixing it does).
// The game's sounds are made at 22.05 kHz (or half that): mixing at their
// rate spares every output a resampling, which cost ten times the rest of
// the mix; the one mixed stream is brought to the hardware's rate once,
// below SDL.
constexpr int kDeviceRate = 22050;
constexpr int kDeviceFrames = 512;
constexpr int kDeviceChannels = 2;
constexpr std::chrono::milliseconds kSilentTick(10);

class SdlAudio {
public:
    ~SdlAudio() {
        // The device callback and the pacer use the core: stop them first.
        if (device != 0) {
            SDL_CloseAudioDevice(device);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        {
            std::lock_guard<std::mutex> lock(core.mutex);
            stopping = true;
        }
        pacerCv.notify_all();
        if (pacer.joinable()) {
            pacer.join();
        }
    }

    wavecore::Core core;

    // Opens the device at the first call; falls back to silent playing.
    // Never called with the core's mutex held (SDL's device lock is taken
    // by its callback before ours).
    void EnsureDevice() {
        std::call_once(deviceOnce, [this] { OpenDevice(); });
    }

    // Makes a new output for an already checked format. Null on failure.
    WaveOutImpl* NewOutput(const WaveFormat& format) {
        WaveOutImpl* out = new (std::nothrow) WaveOutImpl;
        if (out == nullptr) {
            return nullptr;
        }
        out->handle = out;
        out->opened = std::chrono::steady_clock::now();
        if (device != 0) {
            // 8-bit samples are widened before they go in (see Feed), so
            // every converter takes 16-bit input.
            // Files hold little-endian samples; on a little-endian host the
            // two formats are the same.
            // NOLINTNEXTLINE(bugprone-branch-clone)
            const SDL_AudioFormat source = format.bitsPerSample == 8 ? AUDIO_S16SYS : AUDIO_S16LSB;
            out->stream = SDL_NewAudioStream(source, static_cast<Uint8>(format.channels),
                                             static_cast<int>(format.samplesPerSec), AUDIO_S16SYS,
                                             kDeviceChannels, deviceRate);
            if (out->stream == nullptr) {
                delete out;
                return nullptr;
            }
        }
        return out;
    }

private:
    void OpenDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want;
            SDL_zero(want);
            want.freq = kDeviceRate;
            want.format = AUDIO_S16SYS;
            want.channels = kDeviceChannels;
            want.samples = kDeviceFrames;
            want.callback = &SdlAudio::DeviceCallback;
            want.userdata = this;
            SDL_AudioSpec have;
            device =
                SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
            if (device != 0) {
                deviceRate = have.freq;
                SDL_PauseAudioDevice(device, 0);
                return;
            }
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        try {
            pacer = std::thread([this] { RunSilent(); });
        } catch (const std::system_error&) {
            // Without a pacer the queues never move; outputs still open.
        }
    }

    static void SDLCALL DeviceCallback(void* userdata, Uint8* stream, int len) {
        static_cast<SdlAudio*>(userdata)->Mix(stream, len);
    }

    // Runs on SDL's audio thread.
    void Mix(Uint8* stream, int len) {
        std::memset(stream, 0, static_cast<size_t>(len));
        if (mixed.size() < static_cast<size_t>(len) / 2) {
            mixed.resize(static_cast<size_t>(len) / 2);
            piece.resize(static_cast<size_t>(len));
        }
        std::fill(mixed.begin(), mixed.begin() + len / 2, 0);
        std::lock_guard<std::mutex> lock(core.mutex);
        for (wavecore::OutputState* state : core.outputs) {
            WaveOutImpl& out = static_cast<WaveOutImpl&>(*state);
            Feed(out, len);
            const int got = SDL_AudioStreamGet(out.stream, piece.data(), len);
            const int16_t* samples = reinterpret_cast<const int16_t*>(piece.data());
            // The volume applies here, so a change is heard within one
            // device buffer.
            wavecore::AddScaled(mixed.data(), samples, got / 2, out.gain);
        }
        // However many outputs sound at once, the limiter keeps the sum
        // below full scale.
        wavecore::LimitMix(mixed.data(), reinterpret_cast<int16_t*>(stream), len / 2);
    }

    // Puts queued data through the output's converter until it holds
    // `bytes` of device audio or the queue is empty (core mutex held).
    void Feed(WaveOutImpl& out, int bytes) {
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
                // zero bytes when flushed, which is silence only for
                // signed samples.
                widened.resize(count);
                for (uint32_t i = 0; i < count; ++i) {
                    widened[i] = static_cast<int16_t>((data[i] - 128) * 256);
                }
                SDL_AudioStreamPut(out.stream, widened.data(), static_cast<int>(count * 2));
            });
        }
        if (SDL_AudioStreamAvailable(out.stream) < bytes && out.queue.empty()) {
            // Nothing more is coming for now: let the converter give out
            // what it still holds.
            SDL_AudioStreamFlush(out.stream);
        }
    }

    // Silent mode: consume every queue at its own rate in real time.
    void RunSilent() {
        std::unique_lock<std::mutex> lock(core.mutex);
        while (!stopping) {
            pacerCv.wait_for(lock, kSilentTick, [this] { return stopping; });
            const auto now = std::chrono::steady_clock::now();
            for (wavecore::OutputState* state : core.outputs) {
                WaveOutImpl& out = static_cast<WaveOutImpl&>(*state);
                const uint64_t us = static_cast<uint64_t>(
                    std::chrono::duration_cast<std::chrono::microseconds>(now - out.opened)
                        .count());
                const uint64_t due = us * out.format.samplesPerSec / 1000000;
                if (out.queue.empty()) {
                    // An idle output does not save up time for later.
                    out.framesPlayed = due;
                    continue;
                }
                const uint64_t frames = due - std::min(due, out.framesPlayed);
                out.framesPlayed = due;
                core.Consume(out, static_cast<uint32_t>(frames * out.format.blockAlign),
                             [](const uint8_t*, uint32_t) {});
            }
        }
    }

    std::once_flag deviceOnce;
    SDL_AudioDeviceID device = 0;
    int deviceRate = kDeviceRate;
    std::vector<int32_t> mixed;  // device callback only
    std::vector<Uint8> piece;
    std::vector<int16_t> widened;

    std::thread pacer;
    std::condition_variable pacerCv;
    bool stopping = false;  // guarded by core.mutex
};

SdlAudio& Audio() {
    static SdlAudio audio;
    return audio;
}

}  // namespace

WaveResult WaveOutOpen(WaveOut* out, const WaveFormat& format, WaveCallback callback,
                       uintptr_t instance) {
    if (out == nullptr) {
        return WaveError;
    }
    *out = nullptr;
    if (!wavecore::FormatSupported(format)) {
        return WaveBadFormat;
    }
    SdlAudio& audio = Audio();
    audio.EnsureDevice();
    WaveOutImpl* impl = audio.NewOutput(format);
    if (impl == nullptr) {
        return WaveError;
    }
    const WaveResult result = audio.core.Register(impl, format, callback, instance);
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

// SDL audio out: one audio device, opened at the first WaveOutOpen and
// shared by every output; the device callback mixes all outputs through
// sdlmix::DeviceMixer (SdlMixer.h). Buffers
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
#include <mutex>
#include <string>
#include <thread>

#include "platform/Platform.h"
#include "platform/WaveOutCore.h"
#include "platform/sdl/SdlMixer.h"

namespace platform {

struct WaveOutImpl : sdlmix::MixOutput {
    std::chrono::steady_clock::time_point opened;
    uint64_t framesPlayed = 0;  // silent mode only
};

namespace {

// 512 frames at 22.05 kHz: about 23 ms per device buffer, so an effect
// starts within a few tens of milliseconds, and the device's thread wakes
// about 43 times a second (each wake costs more than the mixing it does).
// The game's sounds are made at 22.05 kHz (or half that), the mix's rate:
// asking for it spares the mix a conversion; where the hardware runs at
// another rate, the mixer converts its one mixed stream (not every output).
constexpr int kDeviceRate = sdlmix::kMixRate;
constexpr int kDeviceFrames = 512;
constexpr int kDeviceChannels = sdlmix::kMixChannels;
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

    // Why there is no device: set once, inside the call_once, before any
    // caller of EnsureDevice goes on, so later reads need no lock.
    std::string problem;

    // Makes a new output for an already checked format. Null on failure.
    WaveOutImpl* NewOutput(const WaveFormat& format) {
        WaveOutImpl* out = new (std::nothrow) WaveOutImpl;
        if (out == nullptr) {
            return nullptr;
        }
        out->handle = out;
        out->opened = std::chrono::steady_clock::now();
        out->format = format;  // what Attach chooses by; Register sets it too
        if (device != 0 && !mixer.Attach(*out)) {
            delete out;
            return nullptr;
        }
        return out;
    }

private:
    void OpenDevice() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            // An unknown SDL_AUDIODRIVER ends up here.
            problem = SDL_GetError();
        } else {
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
                mixer.Open(have.freq);
                SDL_PauseAudioDevice(device, 0);
                return;
            }
            problem = SDL_GetError();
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

    // Runs on SDL's audio thread. The device's format is 16-bit stereo.
    void Mix(Uint8* stream, int len) {
        std::lock_guard<std::mutex> lock(core.mutex);
        mixer.Mix(core, reinterpret_cast<int16_t*>(stream), len / (kDeviceChannels * 2));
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
    sdlmix::DeviceMixer mixer;  // opened with the device; then its callback's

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

std::string AudioProblem() {
    SdlAudio& audio = Audio();
    audio.EnsureDevice();
    if (!audio.problem.empty()) {
        return audio.problem;
    }
    return std::string();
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

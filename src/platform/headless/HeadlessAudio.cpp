// Headless audio sink: each open output plays its queue in virtual time
// and records the bytes it played. Completion callbacks run on the layer's
// callback thread, as in the real program.
#include "platform/headless/HeadlessAudio.h"

#include <algorithm>
#include <mutex>

#include "platform/Platform.h"
#include "platform/WaveOutCore.h"
#include "platform/headless/HeadlessInternal.h"

namespace platform {

struct WaveOutImpl : wavecore::OutputState {
    uint64_t elapsedMs = 0;  // virtual time played since open
    std::vector<uint8_t> played;
    uint64_t bytesPlayed = 0;
    uint64_t gapBytes = 0;
    uint64_t pendingSilence = 0;  // silence since the last piece of sound
};

namespace {

constexpr size_t kMaxRecord = 16u << 20;
constexpr size_t kMaxMixRecord = 8u << 20;  // samples of the device's mix

wavecore::Core& Audio() {
    static wavecore::Core core;
    return core;
}

// The virtual device (core mutex held): the mix of every output over the
// millisecond being played, and what it has heard so far.
struct DeviceMix {
    uint64_t elapsedMs = 0;
    std::vector<int32_t> sum;    // this millisecond, at the device rate
    std::vector<int16_t> heard;  // through the limiter
    std::vector<int16_t> piece;  // one output's millisecond, mono, at its gain
    int sounding = 0;            // outputs heard in this millisecond
    int mostSounding = 0;
};

DeviceMix& Device() {
    static DeviceMix device;
    return device;
}

// One output's millisecond as 16-bit mono samples at its gain.
void AppendPiece(const WaveFormat& format, int gain, const uint8_t* data, uint32_t count,
                 std::vector<int16_t>* piece) {
    const uint32_t frames = count / format.blockAlign;
    for (uint32_t f = 0; f < frames; ++f) {
        const uint8_t* frame = data + size_t{f} * format.blockAlign;
        int32_t value = 0;
        for (uint32_t c = 0; c < format.channels; ++c) {
            value +=
                format.bitsPerSample == 8
                    ? (static_cast<int32_t>(frame[c]) - 128) * 256
                    : static_cast<int16_t>(frame[size_t{2} * c] | (frame[size_t{2} * c + 1] << 8));
        }
        const int16_t mono = static_cast<int16_t>(value / static_cast<int32_t>(format.channels));
        piece->push_back(wavecore::ScaleSample(mono, gain));
    }
}

WaveOutImpl* FindOutput(WaveOut out) {
    return static_cast<WaveOutImpl*>(Audio().Find(out));
}

// Plays one millisecond of an output (mutex held).
void PlayOneMs(WaveOutImpl& out) {
    const uint64_t rate = out.format.samplesPerSec;
    const uint64_t frames = (out.elapsedMs + 1) * rate / 1000 - out.elapsedMs * rate / 1000;
    ++out.elapsedMs;
    const uint32_t budget = static_cast<uint32_t>(frames * out.format.blockAlign);
    DeviceMix& device = Device();
    device.piece.clear();
    const uint32_t taken =
        Audio().Consume(out, budget, [&out, &device](const uint8_t* data, uint32_t count) {
            if (count == 0) {
                return;
            }
            AppendPiece(out.format, out.gain, data, count, &device.piece);
            if (out.bytesPlayed > 0) {
                out.gapBytes += out.pendingSilence;
            }
            out.pendingSilence = 0;
            const size_t room = kMaxRecord - std::min(kMaxRecord, out.played.size());
            const size_t start = out.played.size();
            out.played.insert(out.played.end(), data, data + std::min<size_t>(count, room));
            // What the device hears: the samples at the output's volume.
            wavecore::ScaleSamples(out.format, out.gain, out.played.data() + start,
                                   static_cast<uint32_t>(out.played.size() - start));
            out.bytesPlayed += count;
        });
    if (out.bytesPlayed > 0) {
        out.pendingSilence += budget - taken;
    }
    // The device takes the output's millisecond at its own rate, each of
    // its samples from the output's sample at the same time.
    if (!device.piece.empty() && frames > 0) {
        ++device.sounding;
        const size_t deviceFrames = device.sum.size();
        for (size_t j = 0; j < deviceFrames; ++j) {
            const size_t from = static_cast<size_t>(j * frames / deviceFrames);
            if (from < device.piece.size()) {
                device.sum[j] += device.piece[from];
            }
        }
    }
}

// Starts the device's next millisecond (core mutex held).
void BeginDeviceMs() {
    DeviceMix& device = Device();
    const uint64_t rate = headless::kDeviceRate;
    const uint64_t frames = (device.elapsedMs + 1) * rate / 1000 - device.elapsedMs * rate / 1000;
    ++device.elapsedMs;
    device.sum.assign(frames, 0);
    device.sounding = 0;
}

// Ends it: the sum goes through the limiter into what the device heard.
void EndDeviceMs() {
    DeviceMix& device = Device();
    device.mostSounding = std::max(device.mostSounding, device.sounding);
    const size_t start = device.heard.size();
    const size_t count =
        std::min(device.sum.size(), kMaxMixRecord - std::min(kMaxMixRecord, start));
    device.heard.resize(start + count);
    wavecore::LimitMix(device.sum.data(), device.heard.data() + start, static_cast<int>(count));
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
    WaveOutImpl* impl = new (std::nothrow) WaveOutImpl;
    if (impl == nullptr) {
        return WaveError;
    }
    impl->handle = impl;
    const WaveResult result = Audio().Register(impl, format, callback, instance);
    if (result != WaveOk) {
        delete impl;
        return result;
    }
    *out = impl;
    return WaveOk;
}

WaveResult WaveOutPrepareHeader(WaveOut out, WaveHeader* header) {
    return Audio().Prepare(out, header);
}
WaveResult WaveOutUnprepareHeader(WaveOut out, WaveHeader* header) {
    return Audio().Unprepare(out, header);
}
WaveResult WaveOutWrite(WaveOut out, WaveHeader* header) {
    return Audio().Write(out, header);
}
WaveResult WaveOutReset(WaveOut out) {
    return Audio().Reset(out);
}
WaveResult WaveOutSetVolume(WaveOut out, float volume) {
    return Audio().SetVolume(out, volume);
}
WaveResult WaveOutClose(WaveOut out) {
    return Audio().Close(out);
}

Thread StartThread(ThreadFunction function, void* arg) {
    return Audio().StartThread(function, arg);
}
bool WaitThread(Thread thread, uint32_t ms) {
    return Audio().WaitThread(thread, ms);
}
void CloseThread(Thread thread) {
    Audio().CloseThread(thread);
}

}  // namespace platform

namespace platform::headless {

void AudioAdvance(uint32_t ms) {
    wavecore::Core& core = Audio();
    std::unique_lock<std::mutex> lock(core.mutex);
    core.WaitThreadsIdle(lock);
    for (uint32_t step = 0; step < ms && !core.outputs.empty(); ++step) {
        BeginDeviceMs();
        for (wavecore::OutputState* state : core.outputs) {
            PlayOneMs(*static_cast<WaveOutImpl*>(state));
        }
        EndDeviceMs();
        core.WaitDelivered(lock);
    }
}

std::vector<WaveOut> AudioOutputs() {
    std::lock_guard<std::mutex> lock(Audio().mutex);
    std::vector<WaveOut> result;
    for (wavecore::OutputState* state : Audio().outputs) {
        result.push_back(state->handle);
    }
    return result;
}

int AudioOutputCount() {
    std::lock_guard<std::mutex> lock(Audio().mutex);
    return static_cast<int>(Audio().outputs.size());
}

WaveFormat AudioFormat(WaveOut out) {
    std::lock_guard<std::mutex> lock(Audio().mutex);
    const WaveOutImpl* impl = FindOutput(out);
    return impl != nullptr ? impl->format : WaveFormat{};
}

std::vector<uint8_t> AudioPlayed(WaveOut out) {
    std::lock_guard<std::mutex> lock(Audio().mutex);
    const WaveOutImpl* impl = FindOutput(out);
    return impl != nullptr ? impl->played : std::vector<uint8_t>{};
}

uint64_t AudioBytesPlayed(WaveOut out) {
    std::lock_guard<std::mutex> lock(Audio().mutex);
    const WaveOutImpl* impl = FindOutput(out);
    return impl != nullptr ? impl->bytesPlayed : 0;
}

uint64_t AudioGapBytes(WaveOut out) {
    std::lock_guard<std::mutex> lock(Audio().mutex);
    const WaveOutImpl* impl = FindOutput(out);
    return impl != nullptr ? impl->gapBytes : 0;
}

int AudioQueuedBuffers(WaveOut out) {
    std::lock_guard<std::mutex> lock(Audio().mutex);
    const WaveOutImpl* impl = FindOutput(out);
    return impl != nullptr ? static_cast<int>(impl->queue.size()) : 0;
}

std::vector<int16_t> AudioDeviceHeard() {
    std::lock_guard<std::mutex> lock(Audio().mutex);
    return Device().heard;
}

int AudioMostSounding() {
    std::lock_guard<std::mutex> lock(Audio().mutex);
    return Device().mostSounding;
}

void ResetAudioDevice() {
    std::lock_guard<std::mutex> lock(Audio().mutex);
    Device() = DeviceMix{};
}

void AudioClearRecord() {
    std::lock_guard<std::mutex> lock(Audio().mutex);
    Device().heard.clear();
    Device().mostSounding = 0;
    for (wavecore::OutputState* state : Audio().outputs) {
        WaveOutImpl* impl = static_cast<WaveOutImpl*>(state);
        impl->played.clear();
        impl->bytesPlayed = 0;
        impl->gapBytes = 0;
        impl->pendingSilence = 0;
    }
}

}  // namespace platform::headless

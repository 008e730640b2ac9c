// The part of the audio-out layer that both backends share: the open
// outputs and their queues, the header flags, the callback ("driver's")
// thread and the sound side's threads. A backend adds the device: SDL mixes
// the queues into its audio device, the headless sink consumes them in
// virtual time. Only the two backends include this header.
//
// Locking: one mutex guards every output, every queue and the flags of
// every header handed to the layer. Callbacks run on the callback thread
// with the mutex released, so they may call back into the layer. Nothing
// here calls into a device while holding the mutex.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Platform.h"

namespace platform {

// A thread of the sound side. `ended` is guarded by the core's mutex.
struct ThreadImpl {
    std::thread thread;
    bool ended = false;
};

namespace wavecore {

constexpr uint32_t kMaxSampleRate = 384000;
constexpr int kFullGain = 256;
// A power of two, so that "* gain / kFullGain" in the mix loops is a
// multiply, an add of the rounding bias and a shift, in vector code too.
static_assert((kFullGain & (kFullGain - 1)) == 0);

// Plain PCM the layer can play: 8-bit unsigned or 16-bit signed, mono or
// stereo, a sensible rate and a block align that matches.
inline bool FormatSupported(const WaveFormat& format) {
    if (format.formatTag != 1) {
        return false;
    }
    if (format.channels != 1 && format.channels != 2) {
        return false;
    }
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) {
        return false;
    }
    if (format.samplesPerSec == 0 || format.samplesPerSec > kMaxSampleRate) {
        return false;
    }
    return format.blockAlign == format.channels * format.bitsPerSample / 8;
}

// A queued buffer: what the header said when it was queued.
struct QueuedBuffer {
    WaveHeader* header = nullptr;
    const uint8_t* data = nullptr;
    uint32_t length = 0;  // whole sample frames only
    uint32_t offset = 0;  // bytes already played
};

// One open output. Each backend derives its WaveOutImpl from this and
// frees its device resources in the destructor, which runs on the callback
// thread after WaveClosed has been delivered.
struct OutputState {
    virtual ~OutputState() = default;
    // The queue has just been emptied by a reset (mutex held).
    virtual void OnReset() {}

    WaveOut handle = nullptr;
    WaveFormat format{};
    WaveCallback callback = nullptr;
    uintptr_t instance = 0;
    std::deque<QueuedBuffer> queue;
    // What the device mixes in, in 1/256ths of the samples: 0 (silent) to
    // kFullGain (the samples as they are).
    int gain = kFullGain;
};

// The gain of a volume 0..1; outside values (and NaN) are the nearer end.
inline int GainOf(float volume) {
    if (!(volume > 0.0f)) {
        return 0;
    }
    if (volume >= 1.0f) {
        return kFullGain;
    }
    // volume is in (0, 1) here, so adding a half rounds to nearest.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    return static_cast<int>(volume * static_cast<float>(kFullGain) + 0.5f);
}

// One 16-bit sample at a gain, rounded toward zero so silence stays silent.
inline int16_t ScaleSample(int16_t sample, int gain) {
    return static_cast<int16_t>(static_cast<int32_t>(sample) * gain / kFullGain);
}

// Count bytes of samples of the format at a gain, in place: 8-bit ones
// around their middle 128, 16-bit little-endian ones around 0. A trailing
// odd byte of 16-bit samples is left as it is.
inline void ScaleSamples(const WaveFormat& format, int gain, uint8_t* bytes, uint32_t count) {
    if (gain >= kFullGain) {
        return;
    }
    if (format.bitsPerSample == 8) {
        for (uint32_t i = 0; i < count; ++i) {
            bytes[i] =
                static_cast<uint8_t>(128 + (static_cast<int>(bytes[i]) - 128) * gain / kFullGain);
        }
        return;
    }
    for (uint32_t i = 0; i + 1 < count; i += 2) {
        const int16_t sample = static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8));
        const uint16_t scaled = static_cast<uint16_t>(ScaleSample(sample, gain));
        bytes[i] = static_cast<uint8_t>(scaled & 0xFF);
        bytes[i + 1] = static_cast<uint8_t>(scaled >> 8);
    }
}

// The device's mix: every output's 16-bit samples at its gain are summed
// in 32 bits, then brought back to 16 bits by a soft limiter, so that any
// number of outputs at full volume never clips. Sums within the knee pass
// unchanged; beyond it they bend smoothly (the slope falls from 1 at the
// knee toward 0) toward the ceiling, which no sum reaches: a mix of many
// loud sounds is squeezed below full scale instead of being cut flat.
constexpr int32_t kLimitKnee = 24576;     // 0.75 of full scale, -2.5 dBFS
constexpr int32_t kLimitCeiling = 31784;  // 0.97 of full scale, -0.26 dBFS

// Blocks of the mix loops below: a fixed trip count lets the compiler
// vectorise them at -O2 (whose cost model takes no loop of unknown length).
constexpr int kMixBlock = 16;

// Adds count samples at a gain (0..kFullGain) to mix, each rounded toward
// zero as ScaleSample does.
inline void AddScaled(int32_t* mix, const int16_t* samples, int count, int gain) {
    const int32_t g = gain;
    const auto add = [g](int32_t* to, const int16_t* from, int n) {
        for (int i = 0; i < n; ++i) {
            to[i] += static_cast<int32_t>(from[i]) * g / kFullGain;
        }
    };
    int i = 0;
    for (; i + kMixBlock <= count; i += kMixBlock) {
        add(mix + i, samples + i, kMixBlock);
    }
    add(mix + i, samples + i, count - i);
}

// One summed sample through the limiter; odd around zero.
inline int16_t LimitSample(int32_t sum) {
    const int64_t magnitude = sum < 0 ? -int64_t{sum} : int64_t{sum};
    if (magnitude <= kLimitKnee) {
        return static_cast<int16_t>(sum);
    }
    constexpr int64_t kRoom = kLimitCeiling - kLimitKnee;
    const int64_t over = magnitude - kLimitKnee;
    // over / (over + room) < 1, so the result stays below the ceiling.
    const int64_t bent = kLimitKnee + kRoom * over / (over + kRoom);
    return static_cast<int16_t>(sum < 0 ? -bent : bent);
}

// The mix of count samples into 16-bit device samples. A block with no sum
// beyond the knee (nearly every block: the knee is -2.5 dBFS) is narrowed
// as it is, in vector code; the others take the curve sample by sample.
inline void LimitMix(const int32_t* mix, int16_t* out, int count) {
    int i = 0;
    for (; i + kMixBlock <= count; i += kMixBlock) {
        int32_t beyond = 0;
        for (int j = 0; j < kMixBlock; ++j) {
            const int32_t sum = mix[i + j];
            beyond |=
                static_cast<int32_t>(sum > kLimitKnee) | static_cast<int32_t>(sum < -kLimitKnee);
        }
        if (beyond == 0) {
            for (int j = 0; j < kMixBlock; ++j) {
                out[i + j] = static_cast<int16_t>(mix[i + j]);
            }
            continue;
        }
        for (int j = 0; j < kMixBlock; ++j) {
            out[i + j] = LimitSample(mix[i + j]);
        }
    }
    for (; i < count; ++i) {
        out[i] = LimitSample(mix[i]);
    }
}

class Core {
public:
    Core() = default;
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;
    ~Core() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        messagesCv.notify_all();
        if (callbackThread.joinable()) {
            callbackThread.join();
        }
    }

    // Guards everything below. Backends hold it while they consume queues.
    std::mutex mutex;
    // Open outputs in the order they were opened.
    std::vector<OutputState*> outputs;

    // Registers a newly made output (format already checked) and announces
    // it. On failure the caller still owns `state`.
    WaveResult Register(OutputState* state, const WaveFormat& format, WaveCallback callback,
                        uintptr_t instance) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!callbackThread.joinable()) {
            try {
                callbackThread = std::thread([this] { RunCallbacks(); });
            } catch (const std::system_error&) {
                return WaveError;
            }
            callbackThreadId = callbackThread.get_id();
        }
        state->format = format;
        state->callback = callback;
        state->instance = instance;
        outputs.push_back(state);
        Post(*state, WaveOpened, 0, nullptr);
        return WaveOk;
    }

    // The open output behind a handle, or null (mutex held).
    OutputState* Find(WaveOut handle) const {
        if (handle == nullptr) {
            return nullptr;
        }
        for (OutputState* state : outputs) {
            if (state->handle == handle) {
                return state;
            }
        }
        return nullptr;
    }

    WaveResult Prepare(WaveOut handle, WaveHeader* header) {
        std::lock_guard<std::mutex> lock(mutex);
        if (Find(handle) == nullptr || header == nullptr) {
            return WaveError;
        }
        if ((header->flags & WaveInQueue) != 0) {
            return WaveStillPlaying;
        }
        header->flags |= WavePrepared;
        return WaveOk;
    }

    WaveResult Unprepare(WaveOut handle, WaveHeader* header) {
        std::lock_guard<std::mutex> lock(mutex);
        if (Find(handle) == nullptr || header == nullptr) {
            return WaveError;
        }
        if ((header->flags & WaveInQueue) != 0) {
            return WaveStillPlaying;
        }
        header->flags &= ~static_cast<uint32_t>(WavePrepared);
        return WaveOk;
    }

    WaveResult Write(WaveOut handle, WaveHeader* header) {
        std::lock_guard<std::mutex> lock(mutex);
        OutputState* state = Find(handle);
        if (state == nullptr || header == nullptr) {
            return WaveError;
        }
        if ((header->flags & WavePrepared) == 0) {
            return WaveUnprepared;
        }
        if ((header->flags & WaveInQueue) != 0) {
            return WaveStillPlaying;
        }
        // A trailing part of a sample frame cannot be played; dropping it
        // keeps the following buffers on frame boundaries.
        const uint32_t align = state->format.blockAlign;
        const uint32_t length = header->bufferLength - header->bufferLength % align;
        if (length > 0 && header->data == nullptr) {
            return WaveError;
        }
        header->flags = (header->flags & ~static_cast<uint32_t>(WaveDone)) | WaveInQueue;
        QueuedBuffer buffer;
        buffer.header = header;
        buffer.data = reinterpret_cast<const uint8_t*>(header->data);
        buffer.length = length;
        state->queue.push_back(buffer);
        if (state->queue.size() == 1) {
            CompleteEmptyHead(*state);
        }
        return WaveOk;
    }

    WaveResult Reset(WaveOut handle) {
        std::unique_lock<std::mutex> lock(mutex);
        OutputState* state = Find(handle);
        if (state == nullptr) {
            return WaveError;
        }
        while (!state->queue.empty()) {
            CompleteFront(*state);
        }
        state->OnReset();
        WaitDelivered(lock);
        return WaveOk;
    }

    WaveResult SetVolume(WaveOut handle, float volume) {
        std::lock_guard<std::mutex> lock(mutex);
        OutputState* state = Find(handle);
        if (state == nullptr) {
            return WaveError;
        }
        state->gain = GainOf(volume);
        return WaveOk;
    }

    WaveResult Close(WaveOut handle) {
        std::unique_lock<std::mutex> lock(mutex);
        OutputState* state = Find(handle);
        if (state == nullptr) {
            return WaveError;
        }
        if (!state->queue.empty()) {
            return WaveStillPlaying;
        }
        outputs.erase(std::find(outputs.begin(), outputs.end(), state));
        Post(*state, WaveClosed, 0, state);
        WaitDelivered(lock);
        return WaveOk;
    }

    // Plays up to `bytes` of an output's queue (mutex held): hands each
    // piece to sink(data, count) and completes every buffer that ends,
    // together with the empty buffers right after it. Returns the number
    // of bytes taken; fewer than asked when the queue ran dry.
    template <class Sink>
    uint32_t Consume(OutputState& state, uint32_t bytes, Sink&& sink) {
        CompleteEmptyHead(state);
        uint32_t taken = 0;
        while (taken < bytes && !state.queue.empty()) {
            QueuedBuffer& buffer = state.queue.front();
            const uint32_t count = std::min(bytes - taken, buffer.length - buffer.offset);
            sink(buffer.data + buffer.offset, count);
            buffer.offset += count;
            taken += count;
            if (buffer.offset == buffer.length) {
                CompleteFront(state);
                CompleteEmptyHead(state);
            }
        }
        return taken;
    }

    // Waits until every callback posted so far has run (mutex held by
    // `lock`). Does not wait on the callback thread itself.
    void WaitDelivered(std::unique_lock<std::mutex>& lock) {
        if (std::this_thread::get_id() == callbackThreadId) {
            return;
        }
        const uint64_t target = posted;
        deliveredCv.wait(lock, [&] { return delivered >= target; });
    }

    // --- threads of the sound side

    Thread StartThread(ThreadFunction function, void* arg) {
        if (function == nullptr) {
            return nullptr;
        }
        ThreadImpl* thread = new (std::nothrow) ThreadImpl;
        if (thread == nullptr) {
            return nullptr;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++runningThreads;
        }
        try {
            thread->thread = std::thread([this, thread, function, arg] {
                function(arg);
                std::lock_guard<std::mutex> lock(mutex);
                thread->ended = true;
                --runningThreads;
                threadsCv.notify_all();
            });
        } catch (const std::system_error&) {
            std::lock_guard<std::mutex> lock(mutex);
            --runningThreads;
            delete thread;
            return nullptr;
        }
        return thread;
    }

    bool WaitThread(Thread thread, uint32_t ms) {
        if (thread == nullptr) {
            return true;
        }
        std::unique_lock<std::mutex> lock(mutex);
        const auto ended = [thread] { return thread->ended; };
        if (ms == WaitForever) {
            threadsCv.wait(lock, ended);
            return true;
        }
        return threadsCv.wait_for(lock, std::chrono::milliseconds(ms), ended);
    }

    void CloseThread(Thread thread) {
        if (thread == nullptr) {
            return;
        }
        WaitThread(thread, WaitForever);
        thread->thread.join();
        delete thread;
    }

    // Waits until every started thread has ended (mutex held by `lock`).
    void WaitThreadsIdle(std::unique_lock<std::mutex>& lock) {
        threadsCv.wait(lock, [this] { return runningThreads == 0; });
    }

private:
    struct Message {
        WaveCallback callback = nullptr;
        WaveOut handle = nullptr;
        uintptr_t instance = 0;
        uint32_t message = 0;
        uintptr_t param1 = 0;
        OutputState* free = nullptr;  // deleted once this message has run
    };

    void Post(OutputState& state, uint32_t message, uintptr_t param1, OutputState* free) {
        Message m;
        m.callback = state.callback;
        m.handle = state.handle;
        m.instance = state.instance;
        m.message = message;
        m.param1 = param1;
        m.free = free;
        messages.push_back(m);
        ++posted;
        messagesCv.notify_one();
    }

    void CompleteFront(OutputState& state) {
        WaveHeader* header = state.queue.front().header;
        state.queue.pop_front();
        header->flags = (header->flags & ~static_cast<uint32_t>(WaveInQueue)) | WaveDone;
        Post(state, WaveBufferDone, reinterpret_cast<uintptr_t>(header), nullptr);
    }

    void CompleteEmptyHead(OutputState& state) {
        while (!state.queue.empty() && state.queue.front().length == 0) {
            CompleteFront(state);
        }
    }

    void RunCallbacks() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            messagesCv.wait(lock, [this] { return stopping || !messages.empty(); });
            if (messages.empty()) {
                return;
            }
            const Message m = messages.front();
            messages.pop_front();
            lock.unlock();
            if (m.callback != nullptr) {
                m.callback(m.handle, m.message, m.instance, m.param1, 0);
            }
            delete m.free;
            lock.lock();
            ++delivered;
            deliveredCv.notify_all();
        }
    }

    std::deque<Message> messages;
    uint64_t posted = 0;
    uint64_t delivered = 0;
    bool stopping = false;
    std::condition_variable messagesCv;
    std::condition_variable deliveredCv;
    std::thread callbackThread;
    std::thread::id callbackThreadId;

    int runningThreads = 0;
    std::condition_variable threadsCv;
};

}  // namespace wavecore
}  // namespace platform

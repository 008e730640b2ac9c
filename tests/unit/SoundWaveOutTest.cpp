// The audio-out layer as the headless backend gives it: formats, header
// flags and refusals, order of playing, reset, close and the callback
// thread.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "SoundTestSupport.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessAudio.h"

namespace {

using namespace platform;
using platform::headless::AudioAdvance;
using platform::headless::AudioPlayed;
using platform::headless::AudioQueuedBuffers;

WaveFormat Format(uint16_t channels, uint32_t rate, uint16_t bits) {
    WaveFormat f;
    f.formatTag = 1;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = bits;
    f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.avgBytesPerSec = rate * f.blockAlign;
    return f;
}

// What the callback saw, in order.
struct Event {
    uint32_t message;
    uintptr_t param1;
    std::thread::id thread;
    uint32_t flags;  // the header's flags when it came back
};

struct Recorder {
    std::mutex mutex;
    std::vector<Event> events;
    // When set, each finished header is queued again until this many
    // buffers have been played.
    int requeueUntil = 0;
    int done = 0;

    std::vector<Event> Events() {
        std::lock_guard<std::mutex> lock(mutex);
        return events;
    }
};

void Record(WaveOut out, uint32_t message, uintptr_t instance, uintptr_t param1, uintptr_t) {
    Recorder* r = reinterpret_cast<Recorder*>(instance);
    WaveHeader* header = reinterpret_cast<WaveHeader*>(param1);
    std::lock_guard<std::mutex> lock(r->mutex);
    r->events.push_back(Event{message, param1, std::this_thread::get_id(),
                              message == WaveBufferDone ? header->flags : 0});
    if (message == WaveBufferDone && ++r->done < r->requeueUntil) {
        EXPECT_EQ(WaveOutWrite(out, header), WaveOk);
    }
}

class SoundWaveOutTest : public soundtest::SoundTest {
protected:
    WaveOut Open(const WaveFormat& format) {
        WaveOut out = nullptr;
        EXPECT_EQ(WaveOutOpen(&out, format, &Record, reinterpret_cast<uintptr_t>(&recorder)),
                  WaveOk);
        return out;
    }

    static WaveHeader Header(std::vector<char>& bytes) {
        WaveHeader h;
        h.data = bytes.data();
        h.bufferLength = static_cast<uint32_t>(bytes.size());
        return h;
    }

    Recorder recorder;
};

TEST_F(SoundWaveOutTest, OpensOnlyFormatsItCanPlay) {
    struct Case {
        const char* what;
        WaveFormat format;
        WaveResult expected;
    };
    auto with = [](WaveFormat f, auto change) {
        change(f);
        return f;
    };
    const Case cases[] = {
        {"8-bit mono", Format(1, 8000, 8), WaveOk},
        {"16-bit stereo", Format(2, 44100, 16), WaveOk},
        {"highest rate", Format(2, 384000, 16), WaveOk},
        {"lowest rate", Format(1, 1, 8), WaveOk},
        {"0 channels", Format(0, 8000, 8), WaveBadFormat},
        {"3 channels", Format(3, 8000, 8), WaveBadFormat},
        {"0 rate", Format(1, 0, 8), WaveBadFormat},
        {"rate too high", Format(1, 384001, 8), WaveBadFormat},
        {"24 bits", Format(1, 8000, 24), WaveBadFormat},
        {"0 bits", Format(1, 8000, 0), WaveBadFormat},
        {"block align too big", with(Format(1, 8000, 16), [](WaveFormat& f) { f.blockAlign = 4; }),
         WaveBadFormat},
        {"block align 0", with(Format(2, 8000, 8), [](WaveFormat& f) { f.blockAlign = 0; }),
         WaveBadFormat},
        {"not PCM", with(Format(1, 8000, 16), [](WaveFormat& f) { f.formatTag = 2; }),
         WaveBadFormat},
        {"average bytes ignored",
         with(Format(1, 8000, 16), [](WaveFormat& f) { f.avgBytesPerSec = 7; }), WaveOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaveOut out = reinterpret_cast<WaveOut>(1);
        EXPECT_EQ(WaveOutOpen(&out, c.format, &Record, reinterpret_cast<uintptr_t>(&recorder)),
                  c.expected);
        if (c.expected == WaveOk) {
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(WaveOutClose(out), WaveOk);
        } else {
            EXPECT_EQ(out, nullptr);
        }
    }
}

// The flags a buffer goes through, and what the layer refuses on the way.
TEST_F(SoundWaveOutTest, HeaderFlagsAndRefusals) {
    const WaveOut out = Open(Format(1, 16000, 8));
    std::vector<char> bytes(160, 7);
    WaveHeader h = Header(bytes);

    EXPECT_EQ(WaveOutWrite(out, &h), WaveUnprepared);
    EXPECT_EQ(WaveOutPrepareHeader(out, &h), WaveOk);
    EXPECT_EQ(h.flags, uint32_t{WavePrepared});
    EXPECT_EQ(WaveOutWrite(out, &h), WaveOk);
    EXPECT_EQ(h.flags, uint32_t{WavePrepared | WaveInQueue});
    EXPECT_EQ(WaveOutWrite(out, &h), WaveStillPlaying);
    EXPECT_EQ(WaveOutPrepareHeader(out, &h), WaveStillPlaying);
    EXPECT_EQ(WaveOutUnprepareHeader(out, &h), WaveStillPlaying);
    EXPECT_EQ(WaveOutClose(out), WaveStillPlaying);
    EXPECT_EQ(AudioQueuedBuffers(out), 1);

    AudioAdvance(10);
    EXPECT_EQ(h.flags, uint32_t{WavePrepared | WaveDone});
    EXPECT_EQ(AudioPlayed(out), std::vector<uint8_t>(160, 7));
    EXPECT_EQ(WaveOutUnprepareHeader(out, &h), WaveOk);
    EXPECT_EQ(h.flags, uint32_t{WaveDone});
    EXPECT_EQ(WaveOutWrite(out, &h), WaveUnprepared);
    EXPECT_EQ(WaveOutClose(out), WaveOk);

    // A closed or never opened output is refused, not touched.
    EXPECT_EQ(WaveOutWrite(out, &h), WaveError);
    EXPECT_EQ(WaveOutReset(nullptr), WaveError);
    EXPECT_EQ(WaveOutClose(out), WaveError);
}

// Buffers play back to back in the order queued, a trailing part of a
// sample frame is dropped, an empty buffer finishes together with the one
// before it, and the callbacks come on one thread that is not the caller's.
TEST_F(SoundWaveOutTest, PlaysBuffersInOrderAndReportsEach) {
    const WaveOut out = Open(Format(2, 8000, 16));  // 32 bytes per ms
    std::vector<char> a(100), b(0), c(61);
    for (size_t i = 0; i < a.size(); ++i) {
        a[i] = static_cast<char>(i);
    }
    for (size_t i = 0; i < c.size(); ++i) {
        c[i] = static_cast<char>(200 + i);
    }
    WaveHeader ha = Header(a), hb = Header(b), hc = Header(c);
    for (WaveHeader* h : {&ha, &hb, &hc}) {
        ASSERT_EQ(WaveOutPrepareHeader(out, h), WaveOk);
        ASSERT_EQ(WaveOutWrite(out, h), WaveOk);
    }
    AudioAdvance(3);                          // 96 bytes: a is not finished
    EXPECT_EQ(recorder.Events().size(), 1u);  // opened
    AudioAdvance(3);

    std::vector<uint8_t> expected(a.begin(), a.end());
    expected.insert(expected.end(), c.begin(), c.begin() + 60);
    EXPECT_EQ(AudioPlayed(out), expected);
    EXPECT_EQ(platform::headless::AudioGapBytes(out), 0u);

    const std::vector<Event> events = recorder.Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].message, uint32_t{WaveOpened});
    const WaveHeader* order[] = {&ha, &hb, &hc};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(events[1 + i].message, uint32_t{WaveBufferDone});
        EXPECT_EQ(events[1 + i].param1, reinterpret_cast<uintptr_t>(order[i]));
        EXPECT_EQ(events[1 + i].flags & (WaveDone | WaveInQueue), uint32_t{WaveDone});
    }
    for (const Event& e : events) {
        EXPECT_EQ(e.thread, events[0].thread);
        EXPECT_NE(e.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(WaveOutClose(out), WaveOk);
    EXPECT_EQ(recorder.Events().back().message, uint32_t{WaveClosed});
}

// Reset hands back every queued buffer, marked done, before it returns.
TEST_F(SoundWaveOutTest, ResetReturnsEveryQueuedBuffer) {
    const WaveOut out = Open(Format(1, 16000, 8));
    std::vector<char> bytes[3] = {std::vector<char>(4096, 1), std::vector<char>(4096, 2),
                                  std::vector<char>(4096, 3)};
    WaveHeader headers[3] = {Header(bytes[0]), Header(bytes[1]), Header(bytes[2])};
    for (WaveHeader& h : headers) {
        ASSERT_EQ(WaveOutPrepareHeader(out, &h), WaveOk);
        ASSERT_EQ(WaveOutWrite(out, &h), WaveOk);
    }
    AudioAdvance(10);
    EXPECT_EQ(WaveOutReset(out), WaveOk);
    EXPECT_EQ(AudioQueuedBuffers(out), 0);
    const std::vector<Event> events = recorder.Events();
    ASSERT_EQ(events.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(events[1 + i].param1, reinterpret_cast<uintptr_t>(&headers[i]));
        EXPECT_EQ(headers[i].flags, uint32_t{WavePrepared | WaveDone});
    }
    AudioAdvance(1000);
    EXPECT_EQ(platform::headless::AudioBytesPlayed(out), 160u);
    // The headers can be queued again at once.
    EXPECT_EQ(WaveOutWrite(out, &headers[2]), WaveOk);
    AudioAdvance(300);
    EXPECT_EQ(platform::headless::AudioBytesPlayed(out), 160u + 4096u);
    EXPECT_EQ(WaveOutClose(out), WaveOk);
}

// A callback may queue its buffer again; with two buffers alternating the
// output plays on without a gap.
TEST_F(SoundWaveOutTest, CallbackMayQueueAgain) {
    const WaveOut out = Open(Format(1, 16000, 8));
    std::vector<char> a(1000, 'a'), b(1000, 'b');
    WaveHeader ha = Header(a), hb = Header(b);
    recorder.requeueUntil = 10;
    for (WaveHeader* h : {&ha, &hb}) {
        ASSERT_EQ(WaveOutPrepareHeader(out, h), WaveOk);
        ASSERT_EQ(WaveOutWrite(out, h), WaveOk);
    }
    AudioAdvance(2000);
    const std::vector<uint8_t> played = AudioPlayed(out);
    ASSERT_EQ(played.size(), 11000u);
    for (size_t i = 0; i < played.size(); ++i) {
        ASSERT_EQ(played[i], (i / 1000) % 2 == 0 ? 'a' : 'b') << i;
    }
    EXPECT_EQ(platform::headless::AudioGapBytes(out), 0u);
    EXPECT_EQ(WaveOutClose(out), WaveOk);
}

// Virtual time runs exactly at the output's rate, also when a millisecond
// is not a whole number of frames.
TEST_F(SoundWaveOutTest, ConsumesAtTheOutputsRate) {
    const WaveOut out = Open(Format(2, 11025, 16));
    std::vector<char> bytes(44100 * 2);
    WaveHeader h = Header(bytes);
    ASSERT_EQ(WaveOutPrepareHeader(out, &h), WaveOk);
    ASSERT_EQ(WaveOutWrite(out, &h), WaveOk);
    AudioAdvance(999);
    EXPECT_EQ(platform::headless::AudioBytesPlayed(out), 11013u * 4);  // floor(11025 * 0.999)
    AudioAdvance(1);
    EXPECT_EQ(platform::headless::AudioBytesPlayed(out), 44100u);
    EXPECT_EQ(WaveOutReset(out), WaveOk);
    EXPECT_EQ(WaveOutClose(out), WaveOk);
}

// The audio clock first lets started threads finish, so what they queue
// is played in the same advance.
TEST_F(SoundWaveOutTest, AdvanceWaitsForStartedThreads) {
    const WaveOut out = Open(Format(1, 16000, 8));
    std::vector<char> bytes(32, 5);
    WaveHeader h = Header(bytes);
    ASSERT_EQ(WaveOutPrepareHeader(out, &h), WaveOk);
    struct Job {
        WaveOut out;
        WaveHeader* header;
    } job{out, &h};
    const Thread thread = StartThread(
        [](void* arg) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            Job* j = static_cast<Job*>(arg);
            WaveOutWrite(j->out, j->header);
        },
        &job);
    ASSERT_NE(thread, nullptr);
    AudioAdvance(2);
    EXPECT_TRUE(WaitThread(thread, 0));
    EXPECT_EQ(AudioPlayed(out), std::vector<uint8_t>(32, 5));
    CloseThread(thread);
    EXPECT_EQ(WaveOutClose(out), WaveOk);
}

}  // namespace

// SoundPlayer through the headless sink: what a sound plays, when it ends,
// looping, stopping, replaying and the files it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "SoundTestSupport.h"
#include "platform/headless/HeadlessAudio.h"
#include "sound/SoundPlayer.h"

namespace {

using platform::headless::AudioAdvance;
using platform::headless::AudioBytesPlayed;
using platform::headless::AudioGapBytes;
using platform::headless::AudioOutputCount;
using platform::headless::AudioPlayed;
using platform::headless::AudioQueuedBuffers;
using soundtest::CountingSamples;
using soundtest::OnlyOutput;
using soundtest::Repeated;
using soundtest::WaveSpec;

class SoundPlayerTest : public soundtest::SoundTest {
protected:
    // Advances the audio clock a millisecond at a time until the sound
    // ends; returns the milliseconds it took (or the limit).
    static int PlayToEnd(SoundPlayer& player, int limitMs = 20000) {
        int ms = 0;
        while (player.IsPlaying() != 0 && ms < limitMs) {
            AudioAdvance(1);
            ++ms;
        }
        return ms;
    }
};

// 16 bytes per millisecond at the default 8-bit mono 16 kHz.
constexpr int kBytesPerMs = 16;

struct LengthCase {
    size_t length;
    int queuedAtStart;  // 1: held whole, 3: streamed
};

class SoundPlayerLengthTest : public SoundPlayerTest,
                              public ::testing::WithParamInterface<LengthCase> {};

// A sound plays exactly its samples once, held whole up to 12288 bytes and
// streamed beyond, and its end is seen in the millisecond its last byte
// played: a length that is a multiple of 4096 ends after its last full
// buffer, with no further buffer of silence.
TEST_P(SoundPlayerLengthTest, PlaysItsSamplesOnceAndEndsWithTheLastByte) {
    const LengthCase c = GetParam();
    const std::vector<uint8_t> samples = CountingSamples(c.length);
    SoundPlayer player;
    ASSERT_TRUE(player.LoadWave(WriteWave("a.wav", samples)));
    const platform::WaveOut out = OnlyOutput();

    player.Play(0);
    EXPECT_EQ(player.IsPlaying(), 1);
    AudioAdvance(0);  // lets the starter queue its buffers
    EXPECT_EQ(AudioQueuedBuffers(out), c.queuedAtStart);

    // Playing up to the millisecond that plays the last byte, and ended by
    // that millisecond.
    for (int ms = 0; AudioBytesPlayed(out) < c.length && ms < 10000; ++ms) {
        ASSERT_EQ(player.IsPlaying(), 1) << "ended after " << AudioBytesPlayed(out) << " bytes";
        AudioAdvance(1);
    }
    EXPECT_EQ(player.IsPlaying(), 0) << "still playing after its last byte";
    EXPECT_EQ(AudioPlayed(out), samples);
    EXPECT_EQ(AudioGapBytes(out), 0u);

    AudioAdvance(500);
    EXPECT_EQ(AudioBytesPlayed(out), c.length) << "played on after its end";
    EXPECT_EQ(AudioQueuedBuffers(out), 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, SoundPlayerLengthTest,
                         ::testing::Values(LengthCase{2, 1}, LengthCase{5000, 1},
                                           LengthCase{12288, 1}, LengthCase{12289, 3},
                                           LengthCase{13000, 3}, LengthCase{16384, 3},
                                           LengthCase{40000, 3}, LengthCase{4096 * 9, 3}));

class SoundPlayerLoopTest : public SoundPlayerTest, public ::testing::WithParamInterface<size_t> {};

// A looping streamed sound starts over in the buffer after the one that
// reached its end: the output is its samples repeated, without a gap.
TEST_P(SoundPlayerLoopTest, StreamedLoopRepeatsWithoutGap) {
    const size_t length = GetParam();
    const std::vector<uint8_t> samples = CountingSamples(length);
    SoundPlayer player;
    ASSERT_TRUE(player.LoadWave(WriteWave("loop.wav", samples)));
    const platform::WaveOut out = OnlyOutput();

    player.Play(1);
    const int passes = 3;
    AudioAdvance(static_cast<uint32_t>(length * passes / kBytesPerMs + 37));
    EXPECT_EQ(player.IsPlaying(), 1);
    const std::vector<uint8_t> played = AudioPlayed(out);
    ASSERT_GT(played.size(), length * passes);
    EXPECT_EQ(played, Repeated(samples, played.size()));
    EXPECT_EQ(AudioGapBytes(out), 0u);

    player.Stop();
    EXPECT_EQ(player.IsPlaying(), 0);
    EXPECT_EQ(AudioQueuedBuffers(out), 0);
    const uint64_t stoppedAt = AudioBytesPlayed(out);
    AudioAdvance(1000);
    EXPECT_EQ(AudioBytesPlayed(out), stoppedAt) << "played on after Stop";
}

INSTANTIATE_TEST_SUITE_P(Lengths, SoundPlayerLoopTest,
                         ::testing::Values(12289, 13000, 16384, 20000, 4096 * 5 + 2));

// Stop rewinds a streamed sound: the next Play starts from its beginning.
TEST_F(SoundPlayerTest, StopRewindsStreamedSoundForNextPlay) {
    const std::vector<uint8_t> samples = CountingSamples(30000);
    SoundPlayer player;
    ASSERT_TRUE(player.LoadWave(WriteWave("music.wav", samples)));
    const platform::WaveOut out = OnlyOutput();

    player.Play(0);
    AudioAdvance(700);  // well into the fourth 4096-byte piece
    player.Stop();
    EXPECT_EQ(player.IsPlaying(), 0);
    EXPECT_EQ(AudioQueuedBuffers(out), 0);
    const std::vector<uint8_t> first = AudioPlayed(out);
    EXPECT_EQ(first, std::vector<uint8_t>(samples.begin(), samples.begin() + 700 * kBytesPerMs));

    platform::headless::AudioClearRecord();
    player.Play(0);
    PlayToEnd(player);
    EXPECT_EQ(AudioPlayed(out), samples);
}

// Stop does not touch a sound held whole; it plays to its end.
TEST_F(SoundPlayerTest, StopLeavesSoundHeldWholePlaying) {
    const std::vector<uint8_t> samples = CountingSamples(8000);
    SoundPlayer player;
    ASSERT_TRUE(player.LoadWave(WriteWave("fx.wav", samples)));
    const platform::WaveOut out = OnlyOutput();

    player.Play(0);
    AudioAdvance(100);
    player.Stop();
    EXPECT_EQ(player.IsPlaying(), 1);
    EXPECT_EQ(AudioQueuedBuffers(out), 1);
    PlayToEnd(player);
    EXPECT_EQ(AudioPlayed(out), samples);
}

// A Play while the sound's buffers are still queued neither restarts nor
// doubles it.
TEST_F(SoundPlayerTest, PlayWhileQueuedDoesNotDouble) {
    for (size_t length : {size_t{8000}, size_t{30000}}) {
        SCOPED_TRACE(length);
        const std::vector<uint8_t> samples = CountingSamples(length);
        SoundPlayer player;
        ASSERT_TRUE(player.LoadWave(WriteWave("fx.wav", samples)));
        const platform::WaveOut out = OnlyOutput();

        player.Play(0);
        AudioAdvance(100);
        player.Play(0);
        AudioAdvance(50);
        player.Play(0);
        PlayToEnd(player);
        AudioAdvance(200);
        EXPECT_EQ(AudioPlayed(out), samples);
    }
}

// A looping sound held whole repeats until a Play without loop lets the
// current pass end it.
TEST_F(SoundPlayerTest, LoopingSoundHeldWholeRepeatsUntilPlayedOnce) {
    const std::vector<uint8_t> samples = CountingSamples(1600);  // 100 ms
    SoundPlayer player;
    ASSERT_TRUE(player.LoadWave(WriteWave("fx.wav", samples)));
    const platform::WaveOut out = OnlyOutput();

    player.Play(1);
    AudioAdvance(450);
    player.Stop();  // no effect on a sound held whole
    EXPECT_EQ(player.IsPlaying(), 1);
    player.Play(0);
    PlayToEnd(player);
    const std::vector<uint8_t> played = AudioPlayed(out);
    ASSERT_EQ(played.size(), samples.size() * 5);
    EXPECT_EQ(played, Repeated(samples, played.size()));
}

// A data length beyond the end of the file plays what the file holds and
// never the buffer's earlier contents.
TEST_F(SoundPlayerTest, DataLengthBeyondFilePlaysOnlyWhatWasRead) {
    struct Case {
        size_t present;
        int64_t claimed;
        int loop;
    };
    for (const Case c : {Case{3000, 8000, 0}, Case{3000, 12288, 0}, Case{20000, 50000, 0},
                         Case{5000, 20000, 0}, Case{5000, 20000, 1}, Case{100, 1000000, 1}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.present << " of " << c.claimed << " loop " << c.loop);
        SoundPlayer player;
        // Fill the whole buffer first, so stale contents would show.
        ASSERT_TRUE(player.LoadWave(WriteWave("full.wav", std::vector<uint8_t>(12288, 0xAB))));
        WaveSpec spec;
        spec.dataLength = c.claimed;
        const std::vector<uint8_t> samples = CountingSamples(c.present, 0x100);
        ASSERT_TRUE(player.LoadWave(WriteWave("short.wav", samples, spec)));
        const platform::WaveOut out = OnlyOutput();

        player.Play(c.loop);
        if (c.loop == 0) {
            PlayToEnd(player);
            AudioAdvance(100);
            EXPECT_EQ(AudioPlayed(out), samples);
        } else {
            AudioAdvance(2000);
            const std::vector<uint8_t> played = AudioPlayed(out);
            ASSERT_GT(played.size(), samples.size() * 2);
            EXPECT_EQ(played, Repeated(samples, played.size()));
            player.Stop();
        }
    }
}

// Files the player refuses: it stays empty, opens no output and Play does
// nothing.
TEST_F(SoundPlayerTest, RefusedFilesLeaveThePlayerEmpty) {
    const std::vector<uint8_t> samples = CountingSamples(2000);
    struct Case {
        const char* what;
        WaveSpec spec;
        std::vector<uint8_t> samples;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, auto change, std::vector<uint8_t> data) {
        WaveSpec spec;
        change(spec);
        cases.push_back(Case{what, spec, std::move(data)});
    };
    add(
        "no RIFF", [](WaveSpec& s) { s.riff = "RIFX"; }, samples);
    add(
        "no WAVE", [](WaveSpec& s) { s.wave = "AVI "; }, samples);
    add(
        "0 channels", [](WaveSpec& s) { s.channels = 0; }, samples);
    add(
        "3 channels", [](WaveSpec& s) { s.channels = 3; }, samples);
    add(
        "0 rate", [](WaveSpec& s) { s.rate = 0; }, samples);
    add(
        "12 bits", [](WaveSpec& s) { s.bits = 12; }, samples);
    add(
        "32 bits", [](WaveSpec& s) { s.bits = 32; }, samples);
    add(
        "block align 2 for 8-bit mono", [](WaveSpec& s) { s.blockAlign = 2; }, samples);
    add(
        "block align 2 for 16-bit stereo",
        [](WaveSpec& s) {
            s.bits = 16;
            s.channels = 2;
            s.blockAlign = 2;
        },
        samples);
    add(
        "block align 0", [](WaveSpec& s) { s.blockAlign = 0; }, samples);
    add(
        "not PCM", [](WaveSpec& s) { s.formatTag = 3; }, samples);
    add(
        "format chunk too small", [](WaveSpec& s) { s.formatSize = 8; }, samples);
    add(
        "format chunk past the end",
        [](WaveSpec& s) {
            s.formatSize = 0x7FFFFF00;
            s.padding = 0;
        },
        samples);
    add(
        "format chunk beyond any offset",
        [](WaveSpec& s) {
            s.formatSize = 0xFFFFFFF0;
            s.padding = 0;
        },
        samples);
    add("no samples", [](WaveSpec&) {}, {});
    add("less than one sample frame", [](WaveSpec& s) { s.bits = 16; }, {0x12});
    add(
        "streamed without samples", [](WaveSpec& s) { s.dataLength = 50000; },
        std::vector<uint8_t>{});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundPlayer player;
        EXPECT_FALSE(player.LoadWave(WriteWave("bad.wav", c.samples, c.spec)));
        EXPECT_EQ(AudioOutputCount(), 0);
        player.Play(0);
        player.Play(1);
        EXPECT_EQ(player.IsPlaying(), 0);
        player.Stop();
    }

    std::vector<uint8_t> truncated = soundtest::MakeWave(WaveSpec{}, samples);
    for (size_t keep : {size_t{0}, size_t{3}, size_t{11}, size_t{30}, size_t{47}}) {
        SCOPED_TRACE(keep);
        SoundPlayer player;
        EXPECT_FALSE(player.LoadWave(WriteFile(
            "cut.wav", std::vector<uint8_t>(truncated.begin(), truncated.begin() + keep))));
        EXPECT_EQ(AudioOutputCount(), 0);
    }

    SoundPlayer player;
    EXPECT_FALSE(player.LoadWave(String((root / "missing.wav").string().c_str())));
    player.Play(0);
    EXPECT_EQ(player.IsPlaying(), 0);
}

// A failed load after a good one leaves the player empty, not playing the
// old sound.
TEST_F(SoundPlayerTest, FailedReloadEmptiesThePlayer) {
    SoundPlayer player;
    ASSERT_TRUE(player.LoadWave(WriteWave("good.wav", CountingSamples(30000))));
    player.Play(1);
    AudioAdvance(10);
    WaveSpec bad;
    bad.riff = "JUNK";
    EXPECT_FALSE(player.LoadWave(WriteWave("bad.wav", CountingSamples(100), bad)));
    EXPECT_EQ(player.IsPlaying(), 0);
    EXPECT_EQ(AudioOutputCount(), 0);
    player.Play(0);
    EXPECT_EQ(player.IsPlaying(), 0);
}

// Reloading or destroying a player while it sounds closes its output, also
// for a sound held whole, which Stop alone would leave playing.
TEST_F(SoundPlayerTest, ReleaseWhileSoundingClosesTheOutput) {
    const String fx = WriteWave("fx.wav", CountingSamples(8000));
    const String music = WriteWave("music.wav", CountingSamples(40000));
    {
        SoundPlayer player;
        ASSERT_TRUE(player.LoadWave(fx));
        player.Play(1);
        AudioAdvance(30);
        ASSERT_TRUE(player.LoadWave(music));
        EXPECT_EQ(AudioOutputCount(), 1);
        EXPECT_EQ(player.IsPlaying(), 0);
        player.Play(1);
        AudioAdvance(30);
        ASSERT_TRUE(player.LoadWave(fx));
        EXPECT_EQ(AudioOutputCount(), 1);
        player.Play(1);
        AudioAdvance(30);
    }
    EXPECT_EQ(AudioOutputCount(), 0);
    AudioAdvance(100);
}

// The player hands the output the file's format, 16-bit stereo too, and
// a longer format chunk is skipped.
TEST_F(SoundPlayerTest, OpensTheOutputWithTheFilesFormat) {
    WaveSpec spec;
    spec.channels = 2;
    spec.bits = 16;
    spec.rate = 11025;
    spec.formatSize = 18;
    const std::vector<uint8_t> samples = CountingSamples(20000);
    SoundPlayer player;
    ASSERT_TRUE(player.LoadWave(WriteWave("stereo8.wav", samples, spec)));
    const platform::WaveOut out = OnlyOutput();
    const platform::WaveFormat format = platform::headless::AudioFormat(out);
    EXPECT_EQ(format.formatTag, 1);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.samplesPerSec, 11025u);
    EXPECT_EQ(format.avgBytesPerSec, 44100u);
    EXPECT_EQ(format.blockAlign, 4);
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_EQ(format.extraSize, 0);

    player.Play(0);
    PlayToEnd(player);
    EXPECT_EQ(AudioPlayed(out), samples);
}

}  // namespace

// The volume scales what the device hears: 8-bit samples around their
// middle, 16-bit ones around zero, silence at 0; it is kept across loads
// and takes effect at once while a sound plays.
TEST_F(SoundPlayerTest, VolumeScalesWhatTheDeviceHears) {
    struct Case {
        const char* what;
        uint16_t bits;
        float volume;
    };
    const Case cases[] = {
        {"8-bit, full", 8, 1.0f},   {"8-bit, half", 8, 0.5f},   {"8-bit, silent", 8, 0.0f},
        {"16-bit, full", 16, 1.0f}, {"16-bit, half", 16, 0.5f}, {"16-bit, silent", 16, 0.0f},
        {"above 1 is 1", 16, 7.0f}, {"below 0 is 0", 8, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaveSpec spec;
        spec.bits = c.bits;
        const std::vector<uint8_t> samples = CountingSamples(4000, 0xFF00);
        SoundPlayer player;
        player.SetVolume(c.volume);  // before the load: kept for it
        ASSERT_TRUE(player.LoadWave(WriteWave("v.wav", samples, spec)));
        player.Play(0);
        PlayToEnd(player);
        const std::vector<uint8_t> heard = AudioPlayed(OnlyOutput());
        ASSERT_EQ(heard.size(), samples.size());
        const float v = std::clamp(c.volume, 0.0f, 1.0f);
        for (size_t i = 0; i < samples.size(); i += c.bits / 8) {
            if (c.bits == 8) {
                const int expected = 128 + (samples[i] - 128) * static_cast<int>(v * 256) / 256;
                ASSERT_EQ(heard[i], expected) << i;
            } else {
                const int16_t s = static_cast<int16_t>(samples[i] | samples[i + 1] << 8);
                const int16_t h = static_cast<int16_t>(heard[i] | heard[i + 1] << 8);
                ASSERT_EQ(h, s * static_cast<int>(v * 256) / 256) << i;
            }
        }
    }
}

TEST_F(SoundPlayerTest, AVolumeChangeIsHeardAtOnce) {
    const std::vector<uint8_t> samples = Repeated({200}, 8000);  // 8-bit, 500 ms
    SoundPlayer player;
    ASSERT_TRUE(player.LoadWave(WriteWave("m.wav", samples)));
    player.Play(0);
    AudioAdvance(100);
    player.SetVolume(0.0f);
    PlayToEnd(player);
    const std::vector<uint8_t> heard = AudioPlayed(OnlyOutput());
    ASSERT_EQ(heard.size(), samples.size());
    EXPECT_EQ(heard[100 * kBytesPerMs - 1], 200);
    EXPECT_EQ(heard[100 * kBytesPerMs], 128) << "silent from the next millisecond on";
    EXPECT_EQ(heard.back(), 128);
}

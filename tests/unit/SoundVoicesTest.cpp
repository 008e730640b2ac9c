// Voices and the device's mix: an effect played again while it sounds
// starts over on a voice of its pool (the oldest stolen when all sound),
// streamed sounds keep one, and the limiter keeps any number of voices at
// full volume below full scale, as the virtual device hears them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "SoundTestSupport.h"
#include "platform/WaveOutCore.h"
#include "platform/headless/HeadlessAudio.h"
#include "sound/SoundPlayer.h"

namespace {

using platform::headless::AudioAdvance;
using platform::headless::AudioDeviceHeard;
using platform::headless::AudioMostSounding;
using platform::headless::AudioOutputCount;
using platform::headless::AudioOutputs;
using platform::headless::AudioPlayed;
using soundtest::CountingSamples;
using soundtest::Repeated;
using soundtest::WaveSpec;

using SoundVoicesTest = soundtest::SoundTest;

int PeakOf(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

// 16-bit samples of one value, `ms` long at 16 kHz mono.
std::vector<uint8_t> Level16(int16_t value, int ms) {
    const uint16_t bits = static_cast<uint16_t>(value);
    return Repeated({static_cast<uint8_t>(bits & 0xFF), static_cast<uint8_t>(bits >> 8)},
                    static_cast<size_t>(ms) * 32);
}

WaveSpec Spec16() {
    WaveSpec spec;
    spec.bits = 16;
    return spec;
}

// Plays of a pooled effect while it sounds: each starts a voice of its own
// until the pool is full, and then the voice started longest ago starts
// over; a pool of one keeps the single-player rule.
TEST_F(SoundVoicesTest, ReplaysStartNewVoicesAndStealTheOldest) {
    struct Case {
        const char* what;
        int voices;
        int plays;
        int sounding;  // outputs heard together
    };
    const Case cases[] = {
        {"one voice: not doubled", 1, 3, 1},
        {"four plays, four voices", 4, 4, 4},
        {"six plays, four voices", 4, 6, 4},
        {"above the pool's size", 9, 6, SoundPlayer::kMaxVoices},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::headless::AudioClearRecord();
        const std::vector<uint8_t> samples = CountingSamples(8000);  // 500 ms
        SoundPlayer player;
        player.SetVoices(c.voices);
        ASSERT_TRUE(player.LoadWave(WriteWave("e.wav", samples)));
        for (int i = 0; i < c.plays; ++i) {
            player.Play(0);
            AudioAdvance(20);
        }
        EXPECT_EQ(AudioMostSounding(), c.sounding);
        EXPECT_EQ(AudioOutputCount(), c.sounding);
        AudioAdvance(600);
        EXPECT_EQ(player.IsPlaying(), 0);
        // Every output played from the sound's start; the first voice of a
        // full pool was stolen and started over at the fifth play.
        const std::vector<platform::WaveOut> outs = AudioOutputs();
        for (platform::WaveOut out : outs) {
            const std::vector<uint8_t> heard = AudioPlayed(out);
            ASSERT_GE(heard.size(), 320u);
            EXPECT_TRUE(std::equal(heard.begin(), heard.begin() + 320, samples.begin()));
        }
        if (c.voices == 4 && c.plays == 6) {
            const std::vector<uint8_t> first = AudioPlayed(outs.front());
            // 80 ms into the sound, then the whole sound again.
            ASSERT_EQ(first.size(), 80u * 16 + samples.size());
            EXPECT_TRUE(std::equal(samples.begin(), samples.end(), first.begin() + 80 * 16));
        }
        player.Release();
        EXPECT_EQ(AudioOutputCount(), 0);
    }
}

// A streamed sound keeps one player however many voices it is given, and a
// looping play of a pooled effect loops on its first voice alone.
TEST_F(SoundVoicesTest, StreamsAndLoopsKeepOneVoice) {
    SoundPlayer music;
    music.SetVoices(4);
    ASSERT_TRUE(music.LoadWave(WriteWave("m.wav", CountingSamples(40000))));
    music.Play(1);
    AudioAdvance(10);
    music.Play(1);
    music.Play(0);
    AudioAdvance(10);
    EXPECT_EQ(AudioOutputCount(), 1);
    music.Release();

    SoundPlayer hum;
    hum.SetVoices(4);
    ASSERT_TRUE(hum.LoadWave(WriteWave("h.wav", CountingSamples(1600))));  // 100 ms
    hum.Play(1);
    AudioAdvance(10);
    hum.Play(1);
    AudioAdvance(200);
    EXPECT_EQ(AudioOutputCount(), 1);
    EXPECT_EQ(hum.IsPlaying(), 1);
    hum.Release();
}

// Every voice of a pool plays at the player's volume, set before or after
// the voice's output was opened.
TEST_F(SoundVoicesTest, VolumeReachesEveryVoice) {
    SoundPlayer player;
    player.SetVoices(2);
    ASSERT_TRUE(player.LoadWave(WriteWave("e.wav", Level16(8000, 100), Spec16())));
    player.SetVolume(0.5f);
    player.Play(0);
    player.Play(0);
    AudioAdvance(5);
    player.SetVolume(0.25f);
    AudioAdvance(200);
    const std::vector<int16_t> heard = AudioDeviceHeard();
    ASSERT_FALSE(heard.empty());
    // Two voices at half volume, then at a quarter.
    EXPECT_EQ(heard[10], 8000);
    EXPECT_EQ(heard[44 * 20], 4000);
    player.Release();
}

// The limiter: sums within the knee pass unchanged, the curve rises
// steadily and stays odd, and no sum however large reaches the ceiling.
TEST(SoundLimiterTest, PassesQuietSumsAndNeverReachesFullScale) {
    using platform::wavecore::kLimitCeiling;
    using platform::wavecore::kLimitKnee;
    using platform::wavecore::LimitSample;
    for (int32_t s : {0, 1, -1, 1000, -20000, kLimitKnee, -kLimitKnee}) {
        EXPECT_EQ(LimitSample(s), s);
    }
    int previous = LimitSample(kLimitKnee);
    for (int32_t s = kLimitKnee + 1; s < 64 * 32768; s += 97) {
        const int limited = LimitSample(s);
        ASSERT_GE(limited, previous) << s;
        ASSERT_LT(limited, kLimitCeiling) << s;
        ASSERT_EQ(LimitSample(-s), -limited) << s;
        previous = limited;
    }
    EXPECT_LT(LimitSample(INT32_MAX), kLimitCeiling);
    EXPECT_GT(LimitSample(INT32_MAX), kLimitCeiling - 2);
}

// 64 voices at full volume of a sound at full scale: the device hears
// them squeezed below full scale, never clipped.
TEST_F(SoundVoicesTest, SixtyFourVoicesAtFullVolumeNeverReachFullScale) {
    std::vector<uint8_t> samples;
    for (int i = 0; i < 3200; ++i) {  // 100 ms of a loud square wave
        const int16_t v = (i / 20) % 2 == 0 ? 32767 : -32768;
        samples.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF));
        samples.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
    }
    const String path = WriteWave("loud.wav", samples, Spec16());
    std::vector<std::unique_ptr<SoundPlayer>> players;
    for (int i = 0; i < 16; ++i) {
        players.push_back(std::make_unique<SoundPlayer>());
        players.back()->SetVoices(4);
        ASSERT_TRUE(players.back()->LoadWave(path));
        for (int v = 0; v < 4; ++v) {
            players.back()->Play(0);
        }
    }
    AudioAdvance(150);
    EXPECT_EQ(AudioMostSounding(), 64);
    const std::vector<int16_t> heard = AudioDeviceHeard();
    ASSERT_GE(heard.size(), 4410u);
    EXPECT_LT(PeakOf(heard), 32767);
    EXPECT_LT(PeakOf(heard), platform::wavecore::kLimitCeiling);
    EXPECT_GT(PeakOf(heard), platform::wavecore::kLimitKnee);
    for (auto& player : players) {
        player->Release();
    }
}

}  // namespace

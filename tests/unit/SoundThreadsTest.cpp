// The game thread plays, stops, replays and reloads sounds while a second
// thread runs the audio clock, so the starter threads and the callbacks
// refill buffers at the same time. Run under ThreadSanitizer by the test
// script. What was played must still be each sound's samples in order:
// every sample follows the one before it or starts the sound over.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "SoundTestSupport.h"
#include "platform/headless/HeadlessAudio.h"
#include "sound/SoundPlayer.h"

namespace {

using platform::headless::AudioAdvance;
using platform::headless::AudioPlayed;
using platform::headless::AudioQueuedBuffers;

class SoundThreads : public soundtest::SoundTest {};

// The samples of a 16-bit mono file whose sample i has the value i.
soundtest::WaveSpec Counting16() {
    soundtest::WaveSpec spec;
    spec.bits = 16;
    return spec;
}

// Checks that the recorded samples are pieces of the sound, each from its
// start: sample i is the one after sample i-1 (the last wraps to 0 when
// looping), or 0 where the sound starts over.
void ExpectOrderedPieces(const std::vector<uint8_t>& bytes, uint16_t sampleCount) {
    ASSERT_EQ(bytes.size() % 2, 0u);
    int previous = -1;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        const int sample = bytes[i] | (bytes[i + 1] << 8);
        ASSERT_LT(sample, sampleCount);
        const bool follows = previous >= 0 && sample == (previous + 1) % sampleCount;
        ASSERT_TRUE(follows || sample == 0)
            << "sample " << sample << " after " << previous << " at byte " << i;
        previous = sample;
    }
}

TEST_F(SoundThreads, PlayStopAndReplayWhileCallbacksRefill) {
    struct Sound {
        const char* name;
        uint16_t samples;
    };
    const Sound sounds[] = {
        {"music.wav", 20000},  // streamed, 40000 bytes
        {"fx.wav", 3000},      // held whole, 6000 bytes
        {"edge.wav", 6200},    // streamed, just over one whole buffer
    };
    constexpr int kPlayers = 3;
    SoundPlayer players[kPlayers];
    String paths[kPlayers];
    for (int i = 0; i < kPlayers; ++i) {
        paths[i] = WriteWave(sounds[i].name, soundtest::CountingSamples(sounds[i].samples * 2u),
                             Counting16());
        ASSERT_TRUE(players[i].LoadWave(paths[i]));
    }
    // Player 2 is reloaded now and then; the other two keep their output.
    const std::vector<platform::WaveOut> outs = platform::headless::AudioOutputs();
    ASSERT_EQ(outs.size(), 3u);

    std::atomic<bool> stop{false};
    std::thread clock([&stop] {
        for (uint32_t step = 0; !stop.load(); ++step) {
            AudioAdvance(1 + step % 4);
        }
    });

    std::mt19937 random(12345);
    for (int round = 0; round < 3000; ++round) {
        const int which = static_cast<int>(random() % kPlayers);
        SoundPlayer& player = players[which];
        switch (random() % 8) {
            case 0:
            case 1:
                player.Play(0);
                break;
            case 2:
                player.Play(1);
                break;
            case 3:
            case 4:
                player.Stop();
                if (which != 1) {
                    EXPECT_EQ(player.IsPlaying(), 0);
                }
                break;
            case 5:
                if (which == 2) {
                    EXPECT_TRUE(player.LoadWave(paths[2]));
                }
                break;
            default:
                (void)player.IsPlaying();
                std::this_thread::yield();
                break;
        }
    }

    // Wind down: the streamed sounds stop at once, the one held whole is
    // told to end after its current pass.
    players[0].Stop();
    players[2].Stop();
    players[1].Play(0);
    for (int i = 0; i < 1000 && players[1].IsPlaying() != 0; ++i) {
        std::this_thread::yield();
    }
    stop = true;
    clock.join();
    AudioAdvance(1000);
    for (int i = 0; i < kPlayers; ++i) {
        EXPECT_EQ(players[i].IsPlaying(), 0) << sounds[i].name;
    }
    for (platform::WaveOut out : platform::headless::AudioOutputs()) {
        EXPECT_EQ(AudioQueuedBuffers(out), 0);
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sounds[i].name);
        const std::vector<uint8_t> played = AudioPlayed(outs[i]);
        EXPECT_GT(played.size(), 0u);
        ExpectOrderedPieces(played, sounds[i].samples);
    }
}

// An effect of four voices played over and over (voices stolen while they
// sound), now and then looped, reloaded or told to end, while the clock
// runs on its own thread: every voice's output still plays whole pieces of
// the sound from its start, and all of them fall silent at the end.
TEST_F(SoundThreads, PooledVoicesStealAndReplayWhileCallbacksRun) {
    constexpr uint16_t kSamples = 2000;  // held whole, 4000 bytes
    const String path =
        WriteWave("pool.wav", soundtest::CountingSamples(kSamples * 2u), Counting16());
    SoundPlayer player;
    player.SetVoices(SoundPlayer::kMaxVoices);
    ASSERT_TRUE(player.LoadWave(path));

    std::atomic<bool> stop{false};
    std::thread clock([&stop] {
        for (uint32_t step = 0; !stop.load(); ++step) {
            AudioAdvance(1 + step % 3);
        }
    });
    std::mt19937 random(777);
    for (int round = 0; round < 3000; ++round) {
        switch (random() % 10) {
            case 0:
                player.Play(1);
                break;
            case 1:
                if (round % 100 == 1) {
                    EXPECT_TRUE(player.LoadWave(path));
                }
                break;
            case 2:
                player.SetVolume(1.0f);
                break;
            default:
                player.Play(0);
                break;
        }
        if (round % 7 == 0) {
            std::this_thread::yield();
        }
    }
    player.Play(0);  // a loop on the first voice ends after its pass
    stop = true;
    clock.join();
    AudioAdvance(1000);
    EXPECT_EQ(player.IsPlaying(), 0);
    for (platform::WaveOut out : platform::headless::AudioOutputs()) {
        EXPECT_EQ(AudioQueuedBuffers(out), 0);
        ExpectOrderedPieces(AudioPlayed(out), kSamples);
    }
    player.Release();
}

}  // namespace

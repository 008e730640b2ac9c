// The application's sound-loading step: the seven files of the Data
// folder into the context's slots, the menu music marked as due, and a
// missing file leaving only its own slot silent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SoundTestSupport.h"
#include "app/GameApp.h"
#include "app/GameContext.h"
#include "platform/headless/HeadlessAudio.h"
#include "sound/SoundSlots.h"

namespace {

using platform::headless::AudioAdvance;
using platform::headless::AudioBytesPlayed;
using platform::headless::AudioFormat;
using platform::headless::AudioOutputs;

// Each file gets a rate of its own, so the output a slot plays tells
// which file the slot holds. The two music files are long enough to
// stream.
struct SoundFile {
    SoundSlot slot;
    const char* name;
    uint32_t rate;
    size_t bytes;
};
const SoundFile kFiles[] = {
    {SoundMenuMusic, "Menu.wav", 8001, 40000},     {SoundStageMusic, "music1.wav", 8002, 50000},
    {SoundGameOver, "Over.wav", 8003, 3000},       {SoundStageClear, "Clear.wav", 8004, 3000},
    {SoundExplosion, "Explosion.wav", 8005, 3000}, {SoundDamage, "Damage1.wav", 8006, 3000},
    {SoundPickup, "Recive.wav", 8007, 3000},
};

class SoundLoadTest : public soundtest::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        std::filesystem::create_directories(root / "Data");
        platform::headless::SetModuleFileName((root / "zarnoth").string());
    }

    void WriteSounds(const char* skip = nullptr) {
        for (const SoundFile& f : kFiles) {
            if (skip != nullptr && std::string(skip) == f.name) {
                continue;
            }
            soundtest::WaveSpec spec;
            spec.rate = f.rate;
            WriteWave(std::string("Data/") + f.name, soundtest::CountingSamples(f.bytes), spec);
        }
    }

    // The rate of the one output that played while only `slot` was played.
    static uint32_t RateHeardFrom(GameContext& game, SoundSlot slot) {
        platform::headless::AudioClearRecord();
        game.sounds[slot].Play(0);
        AudioAdvance(20);
        uint32_t rate = 0;
        for (platform::WaveOut out : AudioOutputs()) {
            if (AudioBytesPlayed(out) > 0) {
                EXPECT_EQ(rate, 0u) << "more than one output played";
                rate = AudioFormat(out).samplesPerSec;
            }
        }
        game.sounds[slot].Stop();
        AudioAdvance(500);
        return rate;
    }
};

TEST_F(SoundLoadTest, LoadsEachFileIntoItsSlot) {
    WriteSounds();
    {
        GameApp app;
        ASSERT_TRUE(app.Init());
        GameContext& game = *app.Game();
        EXPECT_EQ(game.menuMusicPending, 0);
        EXPECT_TRUE(app.LoadSounds());
        EXPECT_EQ(game.menuMusicPending, 1);
        EXPECT_EQ(platform::headless::AudioOutputCount(), kSoundSlotCount);
        for (const SoundFile& f : kFiles) {
            SCOPED_TRACE(f.name);
            EXPECT_EQ(RateHeardFrom(game, f.slot), f.rate);
        }
        // Destroying the application stops the menu music and closes every
        // output.
        game.sounds[SoundMenuMusic].Play(1);
        game.sounds[SoundExplosion].Play(0);
        AudioAdvance(10);
    }
    EXPECT_EQ(platform::headless::AudioOutputCount(), 0);
}

TEST_F(SoundLoadTest, MissingFileLeavesOnlyItsSlotSilent) {
    WriteSounds("Over.wav");
    GameApp app;
    ASSERT_TRUE(app.Init());
    EXPECT_TRUE(app.LoadSounds());
    GameContext& game = *app.Game();
    EXPECT_EQ(game.menuMusicPending, 1);
    EXPECT_EQ(platform::headless::AudioOutputCount(), kSoundSlotCount - 1);

    game.sounds[SoundGameOver].Play(0);
    EXPECT_EQ(game.sounds[SoundGameOver].IsPlaying(), 0);
    EXPECT_EQ(RateHeardFrom(game, SoundStageClear), 8004u);
}

}  // namespace

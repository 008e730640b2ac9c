// The application's sound loading: the seven wave files go into their
// slots in the context, and a file that is missing leaves its slot silent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundTestSupport.h"
#include "app/GameApp.h"
#include "context/GameContext.h"
#include "platform/headless/HeadlessAudio.h"
#include "support/GameHarness.h"

namespace {

using namespace platform::headless;

// One wave file, the slot it must land in and its sample rate. The rates must stay distinct,
// because the tests recognise an output by its rate alone.
struct SoundFileCase {
    const char* file;
    SoundSlot slot;
    uint32_t rate;  // tells the files apart on the audio outputs
};

// In the order the files are loaded.
const SoundFileCase kFiles[] = {
    {"Menu.wav", SoundMenu, 8000},
    {"music1.wav", SoundStage, 11025},
    {"Clear.wav", SoundStageClear, 12000},
    {"Over.wav", SoundGameOver, 16000},
    {"Explosion.wav", SoundExplosion, 22050},
    {"Damage1.wav", SoundDamage, 32000},
    {"Recive.wav", SoundPickup, 44100},
};

// Keeps the harness from copying data, so the waves LoadSounds finds are those WriteSounds puts
// there.
GameHarness::Options EmptyData() {
    GameHarness::Options options;
    options.copyData = false;
    return options;
}

// Writes a wave for each row of kFiles except the one named by skip; null skips none. A failed
// ASSERT_TRUE returns from this helper only, so the calling test still runs on.
void WriteSounds(GameHarness& game, const char* skip) {
    for (const SoundFileCase& c : kFiles) {
        if (skip != nullptr && std::string(c.file) == skip) {
            continue;
        }
        soundtest::WaveSpec spec;
        spec.rate = c.rate;
        ASSERT_TRUE(game.WriteFile(std::string("Data/") + c.file,
                                   soundtest::MakeWave(spec, std::vector<uint8_t>(64, 0x80))));
    }
}

// The rate of the one output that played something, 0 if none or several.
uint32_t RateOfTheOutputThatPlayed() {
    uint32_t rate = 0;
    int playing = 0;
    for (platform::WaveOut out : AudioOutputs()) {
        if (AudioBytesPlayed(out) > 0) {
            rate = AudioFormat(out).samplesPerSec;
            ++playing;
        }
    }
    // With two outputs playing, rate holds just the last one seen, so 0 is returned instead; it
    // matches no row and fails the caller's check.
    return playing == 1 ? rate : 0;
}

TEST(AppSounds, EachFileLoadsIntoItsSlot) {
    GameHarness game(EmptyData());
    WriteSounds(game, nullptr);
    GameApp app;
    ASSERT_TRUE(app.Init());
    ASSERT_TRUE(app.LoadSounds());
    EXPECT_EQ(app.Game()->menuMusicPending, 1);

    const std::vector<platform::WaveOut> outputs = AudioOutputs();
    // Must stop the test on a mismatch, since the loop below uses the output's index to read
    // kFiles.
    ASSERT_EQ(outputs.size(), 7u);
    for (size_t i = 0; i < outputs.size(); ++i) {
        EXPECT_EQ(AudioFormat(outputs[i]).samplesPerSec, kFiles[i].rate) << kFiles[i].file;
    }
    for (const SoundFileCase& c : kFiles) {
        // Forgets what earlier rounds played; otherwise their outputs would count too and the
        // result would be 0.
        AudioClearRecord();
        app.Game()->sounds[c.slot].Play(0);
        AudioAdvance(2);
        EXPECT_EQ(RateOfTheOutputThatPlayed(), c.rate) << c.file;
        // Lets this sound run out before the next slot is played.
        AudioAdvance(20);
    }
}

TEST(AppSounds, MissingFileLeavesOnlyItsSlotSilent) {
    GameHarness game(EmptyData());
    WriteSounds(game, "Over.wav");
    GameApp app;
    ASSERT_TRUE(app.Init());
    EXPECT_TRUE(app.LoadSounds());
    EXPECT_EQ(AudioOutputCount(), 6);
    GameContext& context = *app.Game();
    context.sounds[SoundGameOver].Play(0);
    EXPECT_EQ(context.sounds[SoundGameOver].IsPlaying(), 0);
    // The pickup sound comes after the missing file in load order, so its playing shows that
    // loading went on past the gap.
    context.sounds[SoundPickup].Play(0);
    EXPECT_EQ(context.sounds[SoundPickup].IsPlaying(), 1);
}

}  // namespace

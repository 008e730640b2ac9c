// The gameplay screen's frame by phase: the waits before the high scores
// with the score hand-over, the pause freezing them, the energy bar and its
// colour, the boss warning, the play time, and the music and jingles.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameplayFixture.h"
#include "SoundTestSupport.h"
#include "context/ScreenNames.h"
#include "sound/SoundPlayer.h"
#include "util/System.h"

namespace gameplaytest {
namespace {

// These tests drive one gameplay screen through the shared fixture. A test enters the stage,
// writes the state it needs straight into the world or the screen, runs Update with a chosen time
// step (or RunFrames for a number of frames), and then reads back what the screen, the context or
// the disk holds. Because phases, ticks and hit points are set by hand, each rule is met at its
// exact limit without playing up to it. The sound tests add a fixture that fills the sound slots
// with real waves, so that they can ask which slot is playing.
constexpr const char* kContinue = "Data/Continue.dat";

using GameplayPhases = GameplayFixture;

TEST_F(GameplayPhases, FinishedGameHandsItsScoreToTheHighScoresAfterItsWait) {
    struct Case {
        int32_t phase;
        float wait;
    };
    const Case cases[] = {{kPhaseGameOver, 7.0f}, {kPhaseAllClear, 15.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        EnterPlaying();
        screen->SetNextState("");
        // The first case leaves 4711 in the context, so the score is cleared here. Otherwise the
        // check that nothing is handed over early could meet the old value.
        context->score = 0;
        world->phase = c.phase;
        world->phaseClock = 0.0f;
        world->score = 4711;
        // Written anew for each case, since the end of the wait removes it.
        WriteFile(kContinue, {1, 0, 0, 0});
        // The clock stands still in the quit menu.
        screen->paused = 1;
        // 40 steps of 0.5 make 20 seconds, longer than either wait, so a clock that ran in the
        // menu would show.
        for (int i = 0; i < 40; ++i) {
            screen->Update(0.5f, 0);
        }
        EXPECT_EQ(world->phaseClock, 0.0f);
        screen->paused = 0;
        float clock = 0.0f;
        // Steps of 0.25 add up exactly in a float, so this ends with the clock right at the wait:
        // 28 steps for 7.0, 60 for 15.0. Reaching the wait is not enough; the one step after the
        // loop passes it and triggers the hand-over.
        while (clock + 0.25f <= c.wait) {
            screen->Update(0.25f, 0);
            clock += 0.25f;
        }
        EXPECT_EQ(screen->NextState(), "") << "at " << world->phaseClock;
        EXPECT_TRUE(FileExists(kContinue));
        EXPECT_EQ(context->score, 0);
        screen->Update(0.25f, 0);
        EXPECT_EQ(screen->NextState(), kScreenHighScore);
        EXPECT_EQ(context->score, 4711);
        EXPECT_FALSE(FileExists(kContinue));
    }
}

TEST_F(GameplayPhases, EnergyBarEasesDownAfterDamageAndJumpsUpAfterHealing) {
    EnterPlaying();
    PlacePlayer(0.5f, 0.5f);
    RunFrames(1);
    // A full bar is 30 for 100 hit points, so each point is worth 0.3: 50 points give 15 and 80
    // give 24.
    EXPECT_EQ(screen->energyBar, 30.0f);
    world->player.hitPoints = 50;
    RunFrames(1);
    EXPECT_FLOAT_EQ(screen->energyBar, 29.5f);
    // The bar falls by 0.5 a frame: 29.5 less 28 times 0.5 is 15.5, and one more frame reaches the
    // level of 15.
    RunFrames(28);
    EXPECT_FLOAT_EQ(screen->energyBar, 15.5f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(screen->energyBar, 15.0f);
    RunFrames(10);
    EXPECT_FLOAT_EQ(screen->energyBar, 15.0f) << "held at the hit points' level";
    // Upwards there is no easing: a single frame takes the bar from 15 to 24.
    world->player.hitPoints = 80;
    RunFrames(1);
    EXPECT_FLOAT_EQ(screen->energyBar, 24.0f);
    // At or below zero the ship is lost: the bar drains to empty, never
    // further, until the next ship fills it again.
    world->player.hitPoints = -40;
    float lowest = screen->energyBar;
    // From 24 the bar needs 48 frames to drain; the rest of the 120 bring the next ship. The bar
    // is full again by then, so the lowest value has to be caught along the way.
    for (int frame = 0; frame < 120; ++frame) {
        RunFrames(1);
        lowest = std::min(lowest, screen->energyBar);
    }
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(world->player.hitPoints, 100);
    EXPECT_EQ(screen->energyBar, 30.0f);
}

TEST_F(GameplayPhases, BarColourFollowsTheHitPointBands) {
    struct Case {
        int32_t hitPoints;
        float colour;
    };
    // Differs from all the band colours, so finding it afterwards shows that Update left the
    // colour alone, as it does at 19 and 10 hit points.
    const float kUnchanged = 0.3f;
    // Each band includes its lower limit: 80 still gives 0.6, while 79 drops to 0.4.
    const Case cases[] = {{100, 0.6f}, {80, 0.6f}, {79, 0.4f}, {60, 0.4f},       {59, 0.2f},
                          {40, 0.2f},  {39, 0.0f}, {20, 0.0f}, {19, kUnchanged}, {10, kUnchanged}};
    EnterPlaying();
    PlacePlayer(0.5f, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitPoints);
        // Set back for every case, or a colour left by the case before could pass for this one's.
        screen->barColour = kUnchanged;
        world->player.hitPoints = c.hitPoints;
        screen->Update(0.01f, 0);
        EXPECT_EQ(screen->barColour, c.colour);
    }
    // Paused, nothing changes.
    screen->paused = 1;
    screen->barColour = kUnchanged;
    world->player.hitPoints = 100;
    screen->Update(0.01f, 0);
    EXPECT_EQ(screen->barColour, kUnchanged);
}

TEST_F(GameplayPhases, WarningRunsFromFiveTicksBeforeTheBossEnters) {
    EnterPlaying();
    PlacePlayer(0.5f, 0.5f);
    // The boss (enemy 2) enters at tick 40.
    world->scheduleTick = 35;
    screen->Update(0.1f, 0);
    EXPECT_EQ(screen->warningTime, 0.0f);
    // Five ticks before 40 is 35, and that tick still gives nothing; 36 is the first to count,
    // adding the step of 0.1.
    world->scheduleTick = 36;
    screen->Update(0.1f, 0);
    EXPECT_FLOAT_EQ(screen->warningTime, 0.1f);
    screen->paused = 1;
    screen->Update(0.1f, 0);
    EXPECT_FLOAT_EQ(screen->warningTime, 0.1f);
    screen->paused = 0;
    world->phase = kPhaseStageClear;
    screen->Update(0.1f, 0);
    EXPECT_FLOAT_EQ(screen->warningTime, 0.1f) << "only while playing";
    // Stage clear only holds the warning time; the intro sets it back to zero, and the play time
    // with it.
    world->phase = kPhaseIntro;
    screen->Update(0.1f, 0);
    EXPECT_EQ(screen->warningTime, 0.0f);
    EXPECT_EQ(screen->playTime, 0.0f);
}

TEST_F(GameplayPhases, StageWithoutABossGivesNoWarning) {
    StageFileDesc file = OneStage();
    file.stages[0].bossIndex = 9;
    WriteStageFile(file);
    EnterPlaying();
    // Far beyond tick 36, where the warning starts in the test above, so the zero cannot come from
    // being too early.
    world->scheduleTick = 1000;
    screen->Update(0.1f, 0);
    EXPECT_EQ(screen->warningTime, 0.0f);
}

TEST_F(GameplayPhases, PlayTimeRunsDuringPlayOnly) {
    Enter(1);
    screen->Update(1.0f, 0);
    EXPECT_EQ(screen->playTime, 0.0f) << "the intro";
    screen->Update(0.6f, 0);
    screen->Update(0.25f, 0);
    // 0.6 + 0.25: both steps after the first count in full.
    EXPECT_FLOAT_EQ(screen->playTime, 0.85f);
    screen->paused = 1;
    screen->Update(0.25f, 0);
    EXPECT_FLOAT_EQ(screen->playTime, 0.85f);
}

TEST_F(GameplayPhases, SoundsGoToTheWorldOnlyWithSoundOn) {
    context->soundEnabled = 1;
    Enter(1);
    // The world gets the addresses of the context's own players, not copies.
    EXPECT_EQ(world->sounds.explosion, &context->sounds[SoundExplosion]);
    EXPECT_EQ(world->sounds.damage, &context->sounds[SoundDamage]);
    EXPECT_EQ(world->sounds.pickup, &context->sounds[SoundPickup]);
    context->soundEnabled = 0;
    // Entering again is what brings the changed setting to the world, as null pointers.
    Enter(1);
    EXPECT_EQ(world->sounds.explosion, nullptr);
    EXPECT_EQ(world->sounds.damage, nullptr);
    EXPECT_EQ(world->sounds.pickup, nullptr);
}

class GameplaySounds : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // Each of the first seven slots gets a sound; the music is long
        // enough to stream. Without stage tracks the stage music plays.
        for (int slot = 0; slot < SoundStageTrack1; ++slot) {
            // A failed load here ends SetUp, and googletest then skips the test body but still
            // runs TearDown.
            ASSERT_TRUE(Load(slot, slot == SoundStage ? 40000 : 2000));
        }
    }
    // Writes a wave with the given number of sample bytes and loads it into the slot. At the 800
    // bytes to 50 ms noted in the beam test, 2000 bytes last 125 ms and 40000 last 2.5 seconds.
    bool Load(int slot, size_t bytes) {
        const std::string name = "Data/s" + std::to_string(slot) + ".wav";
        WriteFile(name, soundtest::MakeWave({}, soundtest::CountingSamples(bytes)));
        return context->sounds[slot].LoadWave(GetAppDir() +
                                              ("Data\\s" + std::to_string(slot) + ".wav").c_str());
    }
    void TearDown() override {
        // Covers every slot, including the ones a test loaded itself, and comes before the base
        // fixture is taken down.
        for (SoundPlayer& sound : context->sounds) {
            sound.Release();
        }
        GameplayFixture::TearDown();
    }
    bool Playing(int slot) const { return context->sounds[slot].IsPlaying() != 0; }
};

TEST_F(GameplaySounds, MusicLoopsDuringPlayAndStopsForTheMenuAndTheJingles) {
    EnterPlaying();
    PlacePlayer(0.5f, 0.5f);
    EXPECT_TRUE(Playing(SoundStage));
    screen->paused = 1;
    screen->Update(0.01f, 0);
    EXPECT_FALSE(Playing(SoundStage));
    screen->paused = 0;
    screen->Update(0.01f, 0);
    EXPECT_TRUE(Playing(SoundStage));

    world->phase = kPhaseStageClear;
    world->phaseClock = 0.0f;
    screen->Update(0.01f, 0);
    EXPECT_FALSE(Playing(SoundStage));
    EXPECT_TRUE(Playing(SoundStageClear));
    EXPECT_FALSE(Playing(SoundGameOver));

    world->phase = kPhaseGameOver;
    screen->Update(0.01f, 0);
    EXPECT_TRUE(Playing(SoundGameOver));
}

TEST_F(GameplaySounds, LeavingStopsTheMusic) {
    EnterPlaying();
    // Without music playing first, the silence after Leave would prove nothing.
    ASSERT_TRUE(Playing(SoundStage));
    screen->Leave();
    EXPECT_FALSE(Playing(SoundStage));
}

TEST_F(GameplaySounds, NothingPlaysWithSoundOff) {
    // SetUp has already loaded the sounds, so the silence comes from the setting and not from
    // empty slots.
    context->soundEnabled = 0;
    EnterPlaying();
    screen->Update(0.01f, 0);
    world->phase = kPhaseStageClear;
    screen->Update(0.01f, 0);
    world->phase = kPhaseGameOver;
    screen->Update(0.01f, 0);
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        EXPECT_FALSE(Playing(slot)) << slot;
    }
}

// A stage's own track replaces the stage music, the boss theme replaces
// the track from the warning on, and neither plays once the stage is over.
TEST_F(GameplaySounds, StageTrackThenBossThemeThenSilence) {
    ASSERT_TRUE(Load(StageTrackSlot(1), 40000));
    ASSERT_TRUE(Load(SoundBossTheme, 40000));
    EnterPlaying();
    ASSERT_EQ(world->stageNumber, 1);
    EXPECT_TRUE(Playing(StageTrackSlot(1)));
    EXPECT_FALSE(Playing(SoundStage));
    // Stands in for a running warning, without moving the schedule up to the boss.
    screen->warningTime = 0.1f;
    screen->Update(0.01f, 0);
    EXPECT_TRUE(Playing(SoundBossTheme));
    EXPECT_FALSE(Playing(StageTrackSlot(1)));
    world->phase = kPhaseStageClear;
    screen->Update(0.01f, 0);
    EXPECT_FALSE(Playing(SoundBossTheme));
    EXPECT_FALSE(Playing(StageTrackSlot(1)));
    EXPECT_FALSE(Playing(SoundStage));
}

// The beam hums while it fires; once it stops, or the stage's play ends,
// the hum ends with its loop.
TEST_F(GameplaySounds, TheBeamHumsWhileItFires) {
    ASSERT_TRUE(Load(SoundBeam, 800));  // 50 ms, held whole
    EnterPlaying();
    PlacePlayer(0.5f, 0.5f);
    world->player.weaponType = kWeaponBeam;
    world->player.firing = 1;
    RunFrames(3);
    EXPECT_TRUE(Playing(SoundBeam));
    // Four times the length of the wave, so only a loop can still be playing.
    platform::headless::AudioAdvance(200);
    EXPECT_TRUE(Playing(SoundBeam)) << "it loops";
    world->player.firing = 0;
    RunFrames(1);
    // The hum is not cut off on release; 100 ms is two lengths, enough for the loop under way to
    // run out.
    platform::headless::AudioAdvance(100);
    EXPECT_FALSE(Playing(SoundBeam));

    world->player.firing = 1;
    RunFrames(1);
    ASSERT_TRUE(Playing(SoundBeam));
    // The weapon is still firing here, so it is the change of phase alone that ends the hum.
    world->phase = kPhaseStageClear;
    screen->Update(0.01f, 0);
    platform::headless::AudioAdvance(100);
    EXPECT_FALSE(Playing(SoundBeam));
}

TEST_F(GameplaySounds, JinglesWaitWhilePaused) {
    EnterPlaying();
    // Paused before the phase changes, so neither jingle has had a frame in which to start.
    screen->paused = 1;
    world->phase = kPhaseGameOver;
    screen->Update(0.01f, 0);
    EXPECT_FALSE(Playing(SoundGameOver));
    world->phase = kPhaseStageClear;
    screen->Update(0.01f, 0);
    EXPECT_FALSE(Playing(SoundStageClear));
}

}  // namespace
}  // namespace gameplaytest

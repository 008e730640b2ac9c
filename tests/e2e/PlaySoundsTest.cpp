// What the headless audio device hears during play, from the built sounds:
// each stage's own track starts with the stage, the boss theme with the
// boss warning, the gun's sound with the first volley, a chain of kills
// in one frame sounds as that many explosions at once, and the menu
// answers steps and choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlayHarness.h"
#include "context/GameContext.h"
#include "platform/WaveOutCore.h"
#include "platform/headless/HeadlessAudio.h"
#include "sound/WaveFile.h"
#include "util/Stream.h"

namespace playtest {
namespace {

namespace headless = platform::headless;

const std::string kBuiltData = std::string(ZARNOTH_GAME_DIR) + "/Data/";

// The sample bytes of a built wave file; empty when it is not built.
std::vector<uint8_t> BuiltSamples(const std::string& file) {
    const std::string path = kBuiltData + file;
    FileInStream in(path.c_str());
    WaveFileInfo info;
    if (!in.IsOpen() || !ReadWaveFileHead(in, &info)) {
        return {};
    }
    std::ifstream bytes(path, std::ios::binary);
    std::vector<uint8_t> all((std::istreambuf_iterator<char>(bytes)),
                             std::istreambuf_iterator<char>());
    if (all.size() < info.dataOffset + uint64_t{info.dataLength}) {
        return {};
    }
    return std::vector<uint8_t>(all.begin() + info.dataOffset,
                                all.begin() + info.dataOffset + info.dataLength);
}

// The built sound's bytes as the device hears them at a volume.
std::vector<uint8_t> Heard(const std::string& file, float volume) {
    std::vector<uint8_t> samples = BuiltSamples(file);
    FileInStream in((kBuiltData + file).c_str());
    WaveFileInfo info;
    if (samples.empty() || !ReadWaveFileHead(in, &info)) {
        return {};
    }
    platform::wavecore::ScaleSamples(info.format, platform::wavecore::GainOf(volume),
                                     samples.data(), static_cast<uint32_t>(samples.size()));
    return samples;
}

// How many outputs have played the sound from its start since the record
// was cleared (at least `bytes` of it, or all of it when shorter).
int OutputsPlayedFromStart(const std::vector<uint8_t>& samples, size_t bytes = 2048) {
    int count = 0;
    const size_t n = std::min(bytes, samples.size());
    for (platform::WaveOut out : headless::AudioOutputs()) {
        const std::vector<uint8_t> heard = headless::AudioPlayed(out);
        // At full volume the device hears the samples as they are.
        if (heard.size() >= n && std::equal(samples.begin(), samples.begin() + n, heard.begin())) {
            ++count;
        }
    }
    return count;
}

// Enemies that enter at once and fly slowly down the middle; with a boss
// index the last one is the boss (which makes the warning run from the
// start).
StageFileDesc SlowEnemies(int count, bool boss) {
    EnemyTemplateDesc enemy;
    enemy.spriteIndex = 1;
    enemy.movementPattern = 3;
    enemy.hitPoints = 500;
    enemy.scoreValue = 100;
    enemy.ySpeed = 0.02f;
    enemy.xSpeed = 0.0f;
    enemy.weaponType = 2;  // no gun
    enemy.fireInterval = 9.0f;
    TemplateSlotDesc slot;
    slot.enemy = enemy;
    StageDesc stage;
    for (int i = 0; i < count; ++i) {
        stage.templateIndices.push_back(0);
        stage.entryTicks.push_back(0);
        stage.startX.push_back(0.15f + 0.2f * static_cast<float>(i));
        stage.leaderIndices.push_back(-1);
    }
    stage.enemyCount = count;
    stage.bossIndex = boss ? count - 1 : -1;
    StageFileDesc file;
    file.templates = {slot};
    file.stages = {stage};
    return file;
}

TEST(PlaySounds, EachStagePlaysItsOwnTrackFromTheStartOfItsPlay) {
    for (int stage = 1; stage <= kStageTrackCount; ++stage) {
        SCOPED_TRACE(stage);
        const std::string file = "Stage" + std::to_string(stage) + ".wav";
        if (BuiltSamples(file).empty()) {
            GTEST_SKIP() << file << " is not built";
        }
        PlaySession session;
        ASSERT_TRUE(session.Boot());
        if (session.StandIns()) {
            GTEST_SKIP() << "the built Data has no stages of its own";
        }
        ASSERT_TRUE(session.StartGameAtStage(stage));
        World& world = session.TheWorld();
        ASSERT_TRUE(session.RunUntil([&] { return world.phase == kPhaseIntro; }, 600));
        headless::AudioClearRecord();
        ASSERT_TRUE(session.RunUntil([&] { return world.phase == kPhasePlay; }, kMinute));
        session.RunFrames(20);
        GameContext& context = session.game.Context();
        const SoundPlayer& music = context.sounds[StageTrackSlot(stage)];
        EXPECT_EQ(music.IsPlaying(), 1);
        EXPECT_EQ(context.sounds[SoundStage].IsPlaying(), 0) << "the old stage music is silent";
        EXPECT_EQ(OutputsPlayedFromStart(Heard(file, music.Volume())), 1)
            << "the device heard the track from its first sample";
    }
}

TEST(PlaySounds, TheBossThemeStartsWithTheWarning) {
    const std::vector<uint8_t> theme = BuiltSamples("Boss.wav");
    const std::vector<uint8_t> warning = BuiltSamples("Warning.wav");
    if (theme.empty() || warning.empty()) {
        GTEST_SKIP() << "the boss sounds are not built";
    }
    PlaySession session;
    session.UseStages(SlowEnemies(1, true));
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.StartGame());
    ASSERT_TRUE(session.RunUntil([&] { return session.TheWorld().phase == kPhaseIntro; }, 600));
    headless::AudioClearRecord();
    GameplayState& screen = session.Gameplay();
    ASSERT_TRUE(session.RunUntil([&] { return screen.warningTime > 0.0f; }, kMinute));
    session.RunFrames(20);
    GameContext& context = session.game.Context();
    EXPECT_EQ(context.sounds[SoundBossTheme].IsPlaying(), 1);
    EXPECT_EQ(context.sounds[StageTrackSlot(1)].IsPlaying(), 0);
    EXPECT_EQ(OutputsPlayedFromStart(Heard("Boss.wav", context.sounds[SoundBossTheme].Volume())), 1)
        << "the theme from its start";
    EXPECT_EQ(OutputsPlayedFromStart(warning), 1) << "the warning with it";
    // Losing the stage's play (the quit menu here) silences the theme.
    screen.paused = 1;
    session.RunFrames(2);
    EXPECT_EQ(context.sounds[SoundBossTheme].IsPlaying(), 0);
}

TEST(PlaySounds, TheGunIsHeardWithTheFirstVolley) {
    const std::vector<uint8_t> shot = BuiltSamples("Shot.wav");
    if (shot.empty()) {
        GTEST_SKIP() << "Shot.wav is not built";
    }
    PlaySession session;
    session.UseStages(SlowEnemies(1, false));
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.StartGame());
    ASSERT_TRUE(session.PlayUntilSteering());
    session.RunFrames(5);
    headless::AudioClearRecord();
    EXPECT_EQ(OutputsPlayedFromStart(shot, shot.size()), 0);
    session.game.Press(kVkStart);  // automatic fire
    ASSERT_TRUE(session.RunUntil([&] { return session.PlayerShots() > 0; }, 300));
    session.RunFrames(6);  // the whole shot has played
    EXPECT_EQ(OutputsPlayedFromStart(shot, shot.size()), 1);
}

TEST(PlaySounds, FourKillsInOneFrameAreFourExplosionsAtOnce) {
    const std::vector<uint8_t> explosion = BuiltSamples("Explosion.wav");
    if (explosion.empty()) {
        GTEST_SKIP() << "Explosion.wav is not built";
    }
    PlaySession session;
    session.UseStages(SlowEnemies(4, false));
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.StartGame());
    ASSERT_TRUE(session.PlayUntilSteering());
    World& world = session.TheWorld();
    ASSERT_TRUE(session.RunUntil(
        [&] {
            int flying = 0;
            for (int j = 0; j < world.EnemyCount(); ++j) {
                flying += world.Enemies()[j].active == 1 && !world.Enemies()[j].dying ? 1 : 0;
            }
            return flying == 4;
        },
        600));
    headless::AudioClearRecord();
    for (int j = 0; j < world.EnemyCount(); ++j) {
        world.Enemies()[j].hitPoints = 0;
    }
    session.RunFrames(10);
    EXPECT_EQ(OutputsPlayedFromStart(explosion, 1024), 4) << "four voices, each from its start";
    EXPECT_GE(headless::AudioMostSounding(), 4) << "heard together";
}

// The main menu answers a step with its move sound and a choice with the
// confirm sound, each from its start.
TEST(PlaySounds, TheMenuSoundsAStepAndAChoice) {
    const std::vector<uint8_t> move = BuiltSamples("MenuMove.wav");
    const std::vector<uint8_t> confirm = BuiltSamples("Confirm.wav");
    if (move.empty() || confirm.empty()) {
        GTEST_SKIP() << "the menu sounds are not built";
    }
    PlaySession session;
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.PressUntilScreen(kVkStart, kScreenMainMenu));
    session.RunFrames(120);  // the menu opens
    headless::AudioClearRecord();
    session.game.Press(platform::VkDown);
    session.RunFrames(10);
    EXPECT_EQ(OutputsPlayedFromStart(move, move.size()), 1);
    EXPECT_EQ(OutputsPlayedFromStart(confirm, confirm.size()), 0);
    session.game.Press(kVkStart);
    session.RunFrames(15);
    EXPECT_EQ(OutputsPlayedFromStart(confirm, confirm.size()), 1);
}

}  // namespace
}  // namespace playtest

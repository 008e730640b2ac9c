// Playing through the end of a game on a stage file of our own: the boss
// warning, the stage clear banner, the ending with its title and score and
// the high scores after it; a game begun at a later stage from the level
// selection; and the weapon keys changing the gun in play.
#include <gtest/gtest.h>

#include "PlayHarness.h"
#include "context/GameContext.h"
#include "context/ScreenNames.h"
#include "sprite/SpriteCollection.h"

namespace playtest {
namespace {

// One stage whose boss, a weak diver that tracks the ship, enters at once
// (so the warning runs from the start) and falls to the ship's gun.
StageFileDesc ShortGame() {
    EnemyTemplateDesc boss;
    boss.spriteIndex = 1;
    boss.movementPattern = 3;  // dive, then follow the ship sideways
    boss.hitPoints = 3;
    boss.scoreValue = 1500;
    boss.ySpeed = 0.15f;
    boss.xSpeed = 0.2f;
    boss.weaponType = 8;
    boss.fireInterval = 2.0f;
    TemplateSlotDesc slot;
    slot.enemy = boss;
    StageDesc stage;
    stage.templateIndices = {0};
    stage.entryTicks = {0};
    stage.startX = {0.45f};
    stage.leaderIndices = {-1};
    stage.enemyCount = 1;
    stage.bossIndex = 0;
    StageFileDesc file;
    file.templates = {slot};
    file.stages = {stage};
    return file;
}

class PlayPhases : public ::testing::Test {
protected:
    PlaySession session;
};

TEST_F(PlayPhases, BeatingTheLastStageShowsTheEndingThenTheHighScores) {
    session.UseStages(ShortGame());
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.StartGame());
    World& world = session.TheWorld();
    GameplayState& screen = session.Gameplay();
    ASSERT_TRUE(session.PlayUntilSteering());
    session.game.Press(kVkStart);
    ASSERT_TRUE(session.RunUntil([&] { return screen.warningTime > 1.5f; }, kMinute));
    session.Shot("warning");
    ASSERT_TRUE(session.RunUntil([&] { return world.phase == kPhaseStageClear; }, 2 * kMinute))
        << "the boss was not beaten";
    EXPECT_EQ(world.score, 1500);
    session.RunFrames(60);
    session.Shot("stageclear");
    ASSERT_TRUE(session.RunUntil([&] { return world.phase == kPhaseAllClear; }, 300));
    // The last stage's bonus: stage 1, lives, bombs and hit points.
    const int32_t score = world.score;
    EXPECT_GT(score, 1500);
    session.RunFrames(120);
    session.Shot("ending");
    ASSERT_TRUE(session.RunUntil([&] { return world.phaseClock > 10.0f; }, kMinute));
    session.Shot("ending_title");
    ASSERT_TRUE(session.RunUntil([&] { return world.phaseClock > 12.0f; }, kMinute));
    session.Shot("ending_score");
    EXPECT_TRUE(session.InGame());
    ASSERT_TRUE(session.RunUntil([&] { return screen.NextState() == kScreenHighScore; }, kMinute));
    EXPECT_GT(world.phaseClock, 15.0f);
    EXPECT_EQ(session.game.Context().score, score);
    ASSERT_TRUE(session.RunUntil([&] { return !session.InGame(); }, 10));
    EXPECT_FALSE(session.game.FileExists(GameHarness::Player("Continue.dat")));
}

TEST_F(PlayPhases, ChoosingStageThreeAtTheLevelSelectionPlaysStageThree) {
    // Three one-enemy stages, each on a background of its own.
    StageFileDesc file = ShortGame();
    for (int32_t background : {1, 2}) {
        file.stages.push_back(file.stages[0]);
        file.stages.back().background = background;
    }
    session.UseStages(file);
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.StartGameAtStage(3));
    EXPECT_EQ(session.game.Context().stage, 3);
    World& world = session.TheWorld();
    GameplayState& screen = session.Gameplay();
    session.RunFrames(2);
    EXPECT_EQ(world.phase, kPhaseIntro);
    EXPECT_EQ(world.stageNumber + 1, 3) << "the intro announces stage 3";
    session.Shot("intro_stage3");
    ASSERT_TRUE(session.RunUntil([&] { return world.phase == kPhasePlay; }, 200));
    EXPECT_EQ(world.stageNumber, 3);
    EXPECT_EQ(world.score, 0) << "no bonus for stages not played";
    const SpriteObj* backgrounds = session.game.Context().sprites.GetObject("BG");
    ASSERT_NE(backgrounds, nullptr);
    ASSERT_NE(backgrounds->GetAnimation(2), nullptr);
    EXPECT_EQ(screen.background, backgrounds->GetAnimation(2));
    EXPECT_NE(backgrounds->GetAnimation(2), backgrounds->GetAnimation(0));
    session.RunFrames(30);
    session.Shot("stage3");
    EXPECT_EQ(world.score, 0);
}

TEST_F(PlayPhases, WeaponKeysChangeTheGun) {
    ASSERT_TRUE(session.Boot());
    ASSERT_TRUE(session.StartGame());
    ASSERT_TRUE(session.PlayUntilSteering());
    session.game.Press(kVkStart);
    const int32_t weapons[] = {21, 7, 14, 16, 17, 18, 3, 4};
    for (int digit = 1; digit <= 8; ++digit) {
        SCOPED_TRACE(digit);
        session.game.Press(platform::VkDigit0 + static_cast<uint32_t>(digit));
        session.RunFrames(1);
        EXPECT_EQ(session.Player().weaponType, weapons[digit - 1]);
        session.RunFrames(40);
        EXPECT_GT(session.PlayerShots(), 0);
        session.Shot("weapon_" + std::to_string(digit));
    }
}

}  // namespace
}  // namespace playtest

// The world's phase machine: intro, play, stage clear, game over and all
// clear; the schedule with its checkpoint enemies; the boss's end; lives,
// score, the stage bonus and the bomb.
#include <string>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "game/StageWriter.h"
#include "game/World.h"
#include "kit/GameFolder.h"
#include "kit/TestScratch.h"
#include "util/Stream.h"
#include "util/System.h"

namespace {

// Two quiet templates: 0 an ordinary enemy, 1 a boss.
StageFileDesc OneStage(std::vector<TestEnemy> enemies, int32_t boss,
                       std::vector<int32_t> checkpoints = {}) {
    // The first template has 10 hit points and is worth 15, the second has 50 and is worth 1000,
    // so a test can tell from the numbers which one was used.
    return MakeFile({QuietTemplate(10, 15), QuietTemplate(50, 1000)},
                    {MakeStage(enemies, boss, std::move(checkpoints))});
}

// Kills enemy j outright and lets its explosion play.
void Destroy(World& world, int j) {
    // Only the hit points change here. The next Update notices them and sets dying, so callers
    // have to run frames before they look for the effect.
    world.enemies[static_cast<size_t>(j)].hitPoints = 0;
}

}  // namespace

TEST(WorldPhaseTest, NoStagesEndTheIntroInAllClear) {
    World world;
    world.LoadStage(WorldTestSprites(), WorldSounds(), StageFileDesc());
    EXPECT_EQ(world.stageCount, 0);
    // With no stages at all there is nothing to fall back on, so the result is null. Once a stage
    // is loaded, an out-of-range number gives stage 1 instead.
    EXPECT_EQ(world.GetStage(1), nullptr);
    world.Update(1.5f);
    EXPECT_EQ(world.phase, kPhaseIntro);  // only after more than 1.5 s
    world.Update(0.01f);
    EXPECT_EQ(world.phase, kPhaseAllClear);
    // The clock starts again with the new phase rather than carrying on the intro's time.
    EXPECT_EQ(world.phaseClock, 0.0f);
    world.Update(2.0f);
    EXPECT_EQ(world.phase, kPhaseAllClear);
    // All clear is not left by waiting: its clock just runs on.
    EXPECT_FLOAT_EQ(world.phaseClock, 2.0f);
}

TEST(WorldPhaseTest, StageFileIsReadFromTheDataFolder) {
    // A scratch program folder: first without the file, then with a
    // malformed one, then with a good one.
    const kit::ScratchFolder folder(kit::TestScratch("world_stagefile"));
    ASSERT_TRUE(folder.Made()) << folder.Error();
    std::string error;
    ASSERT_TRUE(kit::SetUpGameFolder(folder.Path(), {.log = false}, &error)) << error;
    const String stagePath = String((folder.Path() / "Data" / "Game.stg").string().c_str());

    World world;
    // The return value is 0 without a usable file and 1 after a good load. The world stays usable
    // either way and ends its intro in all clear.
    EXPECT_EQ(world.LoadStage(WorldTestSprites(), WorldSounds()), 0);
    EXPECT_EQ(world.stageCount, 0);
    world.Update(2.0f);
    EXPECT_EQ(world.phase, kPhaseAllClear);

    {
        FileOutStream out(stagePath);
        // The stream sits in its own block because the file appears under its name only on close,
        // which must happen before the next load reads it.
        WriteInt32(out, 5);  // five templates promised, none there
    }
    EXPECT_EQ(world.LoadStage(WorldTestSprites(), WorldSounds()), 0);
    EXPECT_EQ(world.stageCount, 0);
    // Nothing from the malformed file may stay behind, not even a partly filled template list.
    EXPECT_EQ(world.TemplateCount(), 0);

    ASSERT_TRUE(WriteStageFile(
        stagePath,
        MakeFile({QuietTemplate()}, {MakeStage({{0, 0, 0.5f}}, 0), MakeStage({{0, 0, 0.5f}}, 0)})));
    EXPECT_EQ(world.LoadStage(WorldTestSprites(), WorldSounds()), 1);
    EXPECT_EQ(world.stageCount, 2);
    // The same world had already reached all clear, so loading also has to put the phase back to
    // the intro.
    EXPECT_EQ(world.phase, kPhaseIntro);
    world.Update(1.6f);
    EXPECT_EQ(world.phase, kPhasePlay);
    EXPECT_EQ(world.EnemyCount(), 1);
}

TEST(WorldPhaseTest, NewGameAndFirstStage) {
    World world;
    world.score = 77;
    world.extraLifePoints = 14000;  // left over from an earlier game
    world.LoadStage(WorldTestSprites(), WorldSounds(), OneStage({{0, 0, 0.3f}, {1, 5, 0.6f}}, 1));
    EXPECT_EQ(world.phase, kPhaseIntro);
    EXPECT_EQ(world.lives, 3);
    EXPECT_EQ(world.score, 0);
    EXPECT_EQ(world.extraLifePoints, 0);
    // The number stays 0 during the intro and becomes 1 when play begins.
    EXPECT_EQ(world.stageNumber, 0);
    EXPECT_EQ(world.stageCount, 1);
    EXPECT_EQ(world.player.animationState, kShipEntering);
    EXPECT_EQ(world.player.BulletCount(), kBulletPoolSize);
    EXPECT_EQ(world.items[0].spriteIndex, kItemSprite);
    EXPECT_EQ(world.items[0].width, kTestItemSize);

    world.Update(1.6f);
    ASSERT_EQ(world.phase, kPhasePlay);
    EXPECT_EQ(world.stageNumber, 1);
    ASSERT_EQ(world.EnemyCount(), 2);
    const EnemyShip& boss = world.enemies[1];
    EXPECT_EQ(boss.hitPoints, 50);
    EXPECT_EQ(boss.entryTick, 5);
    EXPECT_FLOAT_EQ(boss.x, 0.6f);
    // Enemies wait above the top edge, at a negative y, until the schedule releases them.
    EXPECT_FLOAT_EQ(boss.y, -0.2f);
    EXPECT_FLOAT_EQ(boss.homePosition.x, 0.6f);
    EXPECT_EQ(boss.width, kTestEnemyWidth);
    EXPECT_EQ(boss.BulletCount(), kBulletPoolSize);
    EXPECT_FLOAT_EQ(boss.fireDelay, 3.5f);
    EXPECT_EQ(world.GetStage(1)->BossEntryTick(), 5);
    // Numbers outside the range fall back to the first stage, here 0 and 7 with one stage loaded.
    EXPECT_EQ(world.GetStage(0), world.GetStage(1));
    EXPECT_EQ(world.GetStage(7), world.GetStage(1));
}

TEST(WorldPhaseTest, EnemyIsReleasedInTheFirstFrameAndMovesFromTheSecond) {
    World world;
    StartPlaying(world, OneStage({{0, 0, 0.3f}}, -1));
    const EnemyShip& enemy = world.enemies[0];
    EXPECT_EQ(enemy.active, 0);
    world.Update(0.1f);
    EXPECT_EQ(enemy.entered, 1);
    EXPECT_EQ(enemy.active, 1);
    EXPECT_FLOAT_EQ(enemy.y, -0.2f);
    // Set only after the release, since the release clears the direction flags. The next frame
    // then moves the enemy by its speed of 0.1 times 0.1 s.
    world.enemies[0].down = 1;
    world.Update(0.1f);
    EXPECT_FLOAT_EQ(enemy.y, -0.2f + 0.01f);
}

TEST(WorldPhaseTest, ReleasePicksTheFirstDirectionAtRandomForPatterns0And1) {
    for (int32_t pattern : {0, 1, 2, 7}) {
        for (unsigned seed = 0; seed < 6; ++seed) {
            SCOPED_TRACE(testing::Message() << "pattern " << pattern << " seed " << seed);
            EnemyTemplateDesc enemy = QuietTemplate();
            enemy.movementPattern = pattern;
            enemy.right = 1;  // cleared by the release
            World world;
            StartPlaying(world, MakeFile({enemy}, {MakeStage({{0, 0, 0.5f}}, -1)}));
            // The same seed is used twice: one draw predicts the side, then the seed is set again
            // so that the release draws the same number. A further draw placed before the release
            // in that frame would break the prediction.
            SeedRandom(seed);
            const bool left = Random() % 2 == 0;
            SeedRandom(seed);
            world.Update(0.01f);
            const EnemyShip& released = world.enemies[0];
            ASSERT_EQ(released.entered, 1);
            if (pattern <= 1) {
                EXPECT_EQ(released.left, left ? 1 : 0);
                EXPECT_EQ(released.right, left ? 0 : 1);
            } else {
                // Other patterns start with neither side set, even though the template asked for
                // right.
                EXPECT_EQ(released.left + released.right, 0);
            }
        }
    }
}

TEST(WorldPhaseTest, ScheduleTickAdvancesEvery038Seconds) {
    World world;
    // Entry tick 1000 is far beyond what this test reaches, so no enemy takes part.
    StartPlaying(world, OneStage({{0, 1000, 0.3f}}, -1));
    world.Update(0.25f);
    world.Update(0.13f);  // 0.38 s: not yet
    EXPECT_EQ(world.scheduleTick, 0);
    world.Update(0.01f);
    EXPECT_EQ(world.scheduleTick, 1);
    // The excess over 0.38 s is dropped, not carried over. With steps of 0.1 s each tick therefore
    // takes four frames, and ten more frames give two ticks, 1 + 2 = 3.
    EXPECT_EQ(world.phaseClock, 0.0f);
    RunFrames(world, 10, 0.1f);  // ticks at 0.4 and 0.8 s
    EXPECT_EQ(world.scheduleTick, 3);
}

TEST(WorldPhaseTest, CheckpointEnemyHoldsTheScheduleUntilItDies) {
    World world;
    // Enemy 0 is the checkpoint; enemy 1 enters later.
    StartPlaying(world, OneStage({{0, 0, 0.3f}, {0, 3, 0.6f}}, -1, {0}));
    world.Update(0.01f);  // releases enemy 0
    ASSERT_EQ(world.enemies[0].active, 1);
    // Ten seconds would be enough for many ticks, but the entered checkpoint enemy holds them all
    // back while the clock goes on.
    RunFrames(world, 100, 0.1f);
    EXPECT_EQ(world.scheduleTick, 0);
    EXPECT_GT(world.phaseClock, 5.0f);

    Destroy(world, 0);
    // It starts dying: the long-held tick advances once, the cursor moves
    // on and the clock restarts.
    world.Update(0.01f);
    EXPECT_EQ(world.enemies[0].dying, 1);
    // The ten seconds held back count as a single tick, so enemy 1, due at tick 3, does not arrive
    // in a rush.
    EXPECT_EQ(world.scheduleTick, 1);
    EXPECT_EQ(world.GetStage(1)->checkpointCursor, 1);
    EXPECT_EQ(world.phaseClock, 0.0f);
    // 0.4 s is just over 0.38 s, so exactly one ordinary tick follows.
    RunFrames(world, 4, 0.1f);
    EXPECT_EQ(world.scheduleTick, 2);
}

TEST(WorldPhaseTest, CheckpointEnemyNotYetEnteredDoesNotHold) {
    World world;
    // The checkpoint enemy itself enters at tick 3. If it held the schedule before entering, tick
    // 3 would never come and the stage would stand still.
    StartPlaying(world, OneStage({{0, 3, 0.3f}}, -1, {0}));
    RunFrames(world, 4, 0.1f);
    EXPECT_EQ(world.scheduleTick, 1);
}

TEST(WorldPhaseTest, CheckpointNamingNoEnemyIsPassedOver) {
    World world;
    StartPlaying(world, OneStage({{0, 0, 0.3f}}, -1, {7, -2, 0}));
    world.Update(0.01f);
    // The stage has only enemy 0, so the entries 7 and -2 are skipped and the cursor rests on the
    // third entry, index 2.
    EXPECT_EQ(world.GetStage(1)->checkpointCursor, 2);
    RunFrames(world, 10, 0.1f);
    EXPECT_EQ(world.scheduleTick, 0);  // held by enemy 0
}

TEST(WorldPhaseTest, BossEndDestroysTheRestAndClearsTheStageAfterItsExplosion) {
    World world;
    StartPlaying(world, OneStage({{0, 0, 0.2f}, {0, 0, 0.4f}, {1, 0, 0.6f}}, 2));
    world.Update(0.01f);
    Destroy(world, 2);
    world.Update(0.01f);  // the boss starts dying
    ASSERT_EQ(world.enemies[2].dying, 1);
    // The rest are hit one frame after the boss starts dying, not in the same frame. With 10 hit
    // points at first, they end at -99990 or lower.
    world.Update(0.01f);  // every active enemy takes 100000 in this frame
    EXPECT_LE(world.enemies[0].hitPoints, 10 - 100000);
    EXPECT_LE(world.enemies[1].hitPoints, 10 - 100000);
    EXPECT_EQ(world.phase, kPhasePlay);

    // The boss's explosion lasts 0.3 s; the stage is clear in the frame
    // after it ended.
    int frames = 0;
    // The limit of 100 frames turns a stage that never clears into a failed check instead of an
    // endless loop.
    while (world.phase == kPhasePlay && frames < 100) {
        world.Update(0.01f);
        ++frames;
    }
    EXPECT_EQ(world.phase, kPhaseStageClear);
    // At 0.01 s a frame, an explosion of 0.3 s needs at least 30 frames, so a stage that cleared
    // at once would fail here.
    EXPECT_GE(frames, 30);
    EXPECT_EQ(world.enemies[2].active, 0);
    EXPECT_EQ(world.phaseClock, 0.0f);
}

// Three stages told apart by their backgrounds and enemy counts.
StageFileDesc ThreeStages() {
    StageFileDesc file =
        MakeFile({QuietTemplate(10, 15), QuietTemplate(50, 1000)},
                 {MakeStage({{1, 0, 0.5f}}, 0), MakeStage({{0, 0, 0.3f}, {1, 3, 0.5f}}, 1),
                  MakeStage({{0, 0, 0.3f}, {0, 1, 0.4f}, {1, 4, 0.5f}}, 2)});
    // Stages 1, 2 and 3 get backgrounds 10, 11 and 12, and hold one, two and three enemies, so
    // both values follow from the stage number.
    for (size_t i = 0; i < file.stages.size(); ++i) {
        file.stages[i].background = 10 + static_cast<int32_t>(i);
    }
    return file;
}

TEST(WorldPhaseTest, NewGameStartsAtTheChosenStageWithoutBonusesForTheOthers) {
    const struct {
        int32_t chosen;
        int32_t plays;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 1}, {-2, 1}, {4, 1}, {99, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.chosen);
        World world;
        world.LoadStage(WorldTestSprites(), WorldSounds(), ThreeStages());
        // Comes after LoadStage, which sets up the new game and would discard an earlier choice. A
        // number outside 1 to 3 starts stage 1.
        world.StartAtStage(c.chosen);
        EXPECT_EQ(world.phase, kPhaseIntro);
        // During an intro stageNumber is still one below the stage being announced.
        EXPECT_EQ(world.stageNumber + 1, c.plays) << "the intro names the stage to come";
        world.Update(1.6f);
        ASSERT_EQ(world.phase, kPhasePlay);
        EXPECT_EQ(world.stageNumber, c.plays);
        EXPECT_EQ(world.CurrentStage()->background, 9 + c.plays);
        EXPECT_EQ(world.EnemyCount(), c.plays);
        // Starting at stage 3 must not pay for stages 1 and 2, nor count towards an extra life.
        EXPECT_EQ(world.score, 0);
        EXPECT_EQ(world.extraLifePoints, 0);
        EXPECT_EQ(world.lives, 3);
        EXPECT_EQ(world.player.animationState, kShipEntering);
        EXPECT_EQ(world.player.hitPoints, 100);
        EXPECT_EQ(world.player.bombs, 3);
    }
}

TEST(WorldPhaseTest, StageChosenPaysItsOwnBonusAndANewGameForgetsTheChoice) {
    World world;
    world.LoadStage(WorldTestSprites(), WorldSounds(), ThreeStages());
    world.StartAtStage(2);
    world.Update(1.6f);
    ASSERT_EQ(world.stageNumber, 2);
    world.phase = kPhaseStageClear;
    // The clear lasts a little over 4 s, so starting the clock at 4.0 lets the next small step end
    // it without playing the stage.
    world.phaseClock = 4.0f;
    world.Update(0.01f);
    ASSERT_EQ(world.phase, kPhaseIntro);
    world.Update(1.6f);
    EXPECT_EQ(world.stageNumber, 3);
    // 2000 + 2100 + 900 + 500 = 5500 for stage 2 with 3 lives, 3 bombs and 100 hit points.
    EXPECT_EQ(world.score, 2 * 1000 + 3 * 700 + 3 * 300 + 100 * 5) << "stage 2's bonus alone";

    // A choice not yet played does not carry into the next game.
    world.LoadStage(WorldTestSprites(), WorldSounds(), ThreeStages());
    world.StartAtStage(3);
    world.LoadStage(WorldTestSprites(), WorldSounds(), ThreeStages());
    // Sets up by hand what a cleared stage 1 leaves, so that the intro should lead to stage 2 and
    // pay 1000 + 2100 + 900 + 500 = 4500. The forgotten choice of 3 would show in either number.
    world.stageNumber = 1;  // as after stage 1 was cleared
    world.StartStage();
    world.Update(1.6f);
    EXPECT_EQ(world.stageNumber, 2);
    EXPECT_EQ(world.score, 1 * 1000 + 3 * 700 + 3 * 300 + 100 * 5);
}

TEST(WorldPhaseTest, IntroOfAStageChosenSavesASnapshotThatLoads) {
    // Quitting during that intro leaves a continue file: it must fit.
    World world;
    world.LoadStage(WorldTestSprites(), WorldSounds(), ThreeStages());
    world.StartAtStage(3);
    world.Update(0.5f);
    MemoryOutStream out;
    ASSERT_TRUE(world.SaveSnapshot(out));
    World later;
    later.LoadStage(WorldTestSprites(), WorldSounds(), ThreeStages());
    MemoryInStream in(out.Bytes().data(), out.Bytes().size());
    // The order matters: the stage data is loaded first, then the snapshot is laid over it, then
    // the links are rebuilt before any Update.
    ASSERT_TRUE(later.LoadSnapshot(in));
    later.RelinkAfterLoad();
    EXPECT_EQ(later.phase, kPhaseIntro);
    // The saved 0.5 s and these 1.1 s make 1.6 s. Without the restored clock, 1.1 s would not be
    // enough to end the intro.
    later.Update(1.1f);
    ASSERT_EQ(later.phase, kPhasePlay);
    EXPECT_EQ(later.stageNumber, 3);
    EXPECT_EQ(later.EnemyCount(), 3);
}

// Plays stage 1 of the data to its clear: the boss (enemy `boss`) is
// released, destroyed and its explosion played, then the clear runs out into
// the intro of stage 2.
void ClearFirstStage(World& world, int boss) {
    world.Update(1.6f);
    world.Update(0.01f);  // releases the enemies due at tick 0
    ASSERT_EQ(world.enemies[static_cast<size_t>(boss)].entered, 1);
    Destroy(world, boss);
    // Runs until the explosion is over, and the limit of 200 frames keeps a stage that never
    // clears from looping for ever.
    for (int frame = 0; frame < 200 && world.phase == kPhasePlay; ++frame) {
        world.Update(0.01f);
    }
    ASSERT_EQ(world.phase, kPhaseStageClear);
    world.Update(4.01f);
    ASSERT_EQ(world.phase, kPhaseIntro);
    // The number still names the stage just cleared, because the intro does not raise it until
    // play begins.
    ASSERT_EQ(world.stageNumber, 1);
}

TEST(WorldPhaseTest, ContinuedIntroPaysTheBonusOnlyForAStagePlayed) {
    // Stage 1 also holds an enemy without a template (slot 7 is empty): its
    // record is marked entered from the start, yet it never flies.
    const StageFileDesc file = MakeFile(
        {QuietTemplate(10, 15), QuietTemplate(50, 1000)},
        {MakeStage({{7, 0, 0.2f}, {1, 0, 0.5f}}, 1), MakeStage({{0, 0, 0.3f}, {1, 3, 0.5f}}, 1),
         MakeStage({{0, 0, 0.3f}, {1, 4, 0.5f}}, 1)});
    // A restored intro looks much the same whether the stage before it was played or skipped, so
    // both kinds are listed. The enemy in the empty slot matters because its entered mark alone
    // would wrongly suggest that stage 1 had been played.
    const struct {
        const char* name;
        int32_t startAt;  // 0: stage 1 is played and cleared
        bool bonus;
    } cases[] = {
        {"game started at stage 2", 2, false},
        {"game started at stage 3", 3, false},
        {"stage 1 cleared", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        world.LoadStage(WorldTestSprites(), WorldSounds(), file);
        if (c.startAt > 0) {
            world.StartAtStage(c.startAt);
        } else {
            // Without this wrapper a failed ASSERT in the helper would end only the helper, and
            // the test would go on with a half-played stage.
            ASSERT_NO_FATAL_FAILURE(ClearFirstStage(world, 1));
        }
        world.Update(0.5f);  // quit during the intro
        ASSERT_EQ(world.phase, kPhaseIntro);
        MemoryOutStream out;
        ASSERT_TRUE(world.SaveSnapshot(out));

        World later;
        later.LoadStage(WorldTestSprites(), WorldSounds(), file);
        MemoryInStream in(out.Bytes().data(), out.Bytes().size());
        ASSERT_TRUE(later.LoadSnapshot(in));
        later.RelinkAfterLoad();
        const int32_t before = later.score;
        // Taken before the Update, as leaving the intro changes the stage number the bonus is
        // computed from. It must be above 0, or paying and not paying would look the same.
        const int32_t bonus = later.StageBonus();
        EXPECT_GT(bonus, 0);
        later.Update(1.1f);
        ASSERT_EQ(later.phase, kPhasePlay);
        EXPECT_EQ(later.stageNumber, world.stageNumber + 1);
        EXPECT_EQ(later.score, before + (c.bonus ? bonus : 0));

        // The same intro played on without quitting scores alike.
        world.Update(1.1f);
        EXPECT_EQ(world.score, later.score);
    }
}

TEST(WorldPhaseTest, StageWithoutABossNeverClears) {
    World world;
    // Boss index 9 names no enemy, so its entry tick is the largest int and nothing can trigger
    // the clear. The 5 s run lasts well beyond the explosion of 0.3 s.
    StartPlaying(world, OneStage({{0, 0, 0.2f}}, 9));
    world.Update(0.01f);
    Destroy(world, 0);
    RunFrames(world, 100, 0.05f);
    EXPECT_EQ(world.phase, kPhasePlay);
    EXPECT_EQ(world.GetStage(1)->BossEntryTick(), INT32_MAX);
}

TEST(WorldPhaseTest, StageClearLeadsToTheNextStageWithItsBonus) {
    StageFileDesc file = OneStage({{1, 0, 0.5f}}, 0);
    file.stages.push_back(file.stages[0]);
    World world;
    StartPlaying(world, file);
    world.phase = kPhaseStageClear;
    world.phaseClock = 0.0f;
    world.player.bombs = 2;
    world.player.hitPoints = 80;
    // Exactly 4 s is not yet enough; the clear ends in the first frame beyond it.
    world.Update(4.0f);
    EXPECT_EQ(world.phase, kPhaseStageClear);
    const int32_t before = world.score;
    world.player.hitPoints = 80;
    world.Update(0.01f);
    EXPECT_EQ(world.phase, kPhaseIntro);
    EXPECT_EQ(world.score, before);  // the bonus comes with the next stage

    world.Update(1.6f);
    EXPECT_EQ(world.phase, kPhasePlay);
    EXPECT_EQ(world.stageNumber, 2);
    // 1000 + 2100 + 600 + 400 = 4100, from the number of the cleared stage and the bombs and hit
    // points left.
    EXPECT_EQ(world.score, before + 1 * 1000 + 3 * 700 + 2 * 300 + 80 * 5);
    // The bonus counts towards an extra life as well. Both counters started at 0 and 4100 is below
    // the limit, so they are still equal.
    EXPECT_EQ(world.extraLifePoints, world.score);
}

TEST(WorldPhaseTest, LastStageClearGoesToAllClearWithTheBonus) {
    World world;
    StartPlaying(world, OneStage({{1, 0, 0.5f}}, 0));
    world.phase = kPhaseStageClear;
    world.phaseClock = 3.99f;
    world.bombClock = 0.7f;
    world.lives = 2;
    world.player.bombs = 1;
    world.score = 100;
    // The step takes the clock from 3.99 to 4.01. No further stage will start to pay the bonus, so
    // it has to be added in this same frame, and a running bomb clock is reset.
    world.Update(0.02f);
    EXPECT_EQ(world.phase, kPhaseAllClear);
    EXPECT_EQ(world.bombClock, 0.0f);
    // The player pass ran in this frame too; its hit points are unchanged.
    EXPECT_EQ(world.score, 100 + 1000 + 2 * 700 + 1 * 300 + world.player.hitPoints * 5);
}

TEST(WorldPhaseTest, StageBonusFormula) {
    World world;
    world.stageNumber = 1;
    world.lives = 3;
    world.player.bombs = 2;
    world.player.hitPoints = 80;
    // 1000 + 2100 + 600 + 400 = 4100. The result needs only these four values, not a loaded stage.
    EXPECT_EQ(world.StageBonus(), 1 * 1000 + 3 * 700 + 2 * 300 + 80 * 5);
}

TEST(WorldPhaseTest, LostShipRespawnsWhileLivesLastThenTheGameIsOver) {
    World world;
    StartPlaying(world, OneStage({{0, 1000, 0.5f}}, -1));
    Ship& player = world.player;
    PlacePlayer(world, 0.4f, 0.5f);
    player.weaponType = 17;
    player.bombs = 1;
    player.xBonusSpeed = 0.3f;
    // One life left allows one more ship: the first loss uses it up, the second ends the game.
    world.lives = 1;

    player.hitPoints = 0;
    world.Update(0.01f);  // starts dying
    ASSERT_EQ(player.dying, 1);
    // 60 frames of 0.01 s are 0.6 s, enough for the explosion of 0.5 s.
    RunFrames(world, 60, 0.01f);  // the explosion (0.5 s) ends: inactive
    world.Update(0.01f);
    EXPECT_EQ(world.lives, 0);
    EXPECT_EQ(world.phase, kPhasePlay);
    EXPECT_EQ(player.active, 1);
    EXPECT_EQ(player.dying, 0);
    // A replacement ship starts over with weapon 0, three bombs and the basic speed bonus, unlike
    // the ship that goes on into a new stage.
    EXPECT_EQ(player.weaponType, 0);
    EXPECT_EQ(player.bombs, 3);
    EXPECT_FLOAT_EQ(player.xBonusSpeed, 0.17f);
    EXPECT_EQ(player.hitPoints, 100);
    EXPECT_EQ(player.animationState, kShipEntering);

    // The new ship is on its entry flight, so it has to be put in place again before the second
    // loss.
    PlacePlayer(world, 0.4f, 0.5f);
    player.hitPoints = 0;
    RunFrames(world, 70, 0.01f);
    EXPECT_EQ(world.phase, kPhaseGameOver);
    EXPECT_EQ(player.active, 0);
    // Ten more seconds show that game over is not left by time alone.
    RunFrames(world, 100, 0.1f);
    EXPECT_EQ(world.phase, kPhaseGameOver);
}

TEST(WorldPhaseTest, StageStartKeepsWeaponBombsAndSpeedsAndEndsADeath) {
    World world;
    StartPlaying(world, OneStage({{0, 1000, 0.5f}}, -1));
    Ship& player = world.player;
    player.weaponType = 16;
    player.bombs = 5;
    player.yBonusSpeed = 0.3f;
    player.firing = 1;
    // A death in progress together with its latch. Both have to be cleared by StartStage, or the
    // refilled ship would still be treated as dying.
    player.dying = 1;
    player.deathLatch = 1;
    player.hitPoints = 0;
    world.StartStage();
    EXPECT_EQ(player.weaponType, 16);
    EXPECT_EQ(player.bombs, 5);
    EXPECT_FLOAT_EQ(player.yBonusSpeed, 0.3f);
    EXPECT_EQ(player.firing, 0);
    EXPECT_EQ(player.hitPoints, 100);
    // A later loss must start a death again.
    player.animationState = kShipIdle;
    player.hitPoints = 0;
    EXPECT_EQ(player.Update(0.01f), 0);
}

TEST(WorldPhaseTest, EntryFlightEndsAt260PixelsIncluded) {
    World world;
    StartPlaying(world, OneStage({{0, 1000, 0.5f}}, -1));
    Ship& player = world.player;
    // Heights are shares of 320 pixels. With both vertical speeds at 0 the ship stays where it is
    // put, so only the limit itself is tested: 262 is still entering, 260 is not.
    player.y = 262.0f / 320.0f;
    player.ySpeed = 0.0f;
    player.yBonusSpeed = 0.0f;
    world.Update(0.01f);
    EXPECT_EQ(player.animationState, kShipEntering);
    player.y = 260.0f / 320.0f;
    world.Update(0.01f);
    EXPECT_EQ(player.animationState, kShipIdle);
    EXPECT_EQ(player.up, 0);
}

TEST(WorldPhaseTest, KillPointsCapTheScoreAndGiveLivesUpToNine) {
    struct Case {
        int32_t score, extra, lives, points;
        int32_t wantScore, wantExtra, wantLives;
    };
    // The life count has to pass 15000, not just reach it, and then drops to 0 without keeping the
    // rest: 14990 + 20 = 15010 leaves 0. The score is cut at 999999, but the points still count in
    // full towards a life, as the 50 in the fifth case show.
    const Case cases[] = {
        {0, 0, 3, 15000, 15000, 15000, 3},  // exactly 15000: no life yet
        {0, 15000, 3, 1, 1, 0, 4},          // 15001: one life, count restarts
        {0, 14990, 9, 20, 20, 0, 9},        // never above 9 this way
        {0, 14990, 11, 20, 20, 0, 11},      // nor taken away when above
        {999990, 0, 3, 50, 999999, 50, 3},  // the cap
        {999999, 0, 3, 1, 999999, 1, 3},
    };
    for (const Case& c : cases) {
        World world;
        world.score = c.score;
        world.extraLifePoints = c.extra;
        world.lives = c.lives;
        world.AddKillPoints(c.points);
        EXPECT_EQ(world.score, c.wantScore) << c.score << "+" << c.points;
        EXPECT_EQ(world.extraLifePoints, c.wantExtra) << c.score << "+" << c.points;
        EXPECT_EQ(world.lives, c.wantLives) << c.score << "+" << c.points;
    }
}

TEST(WorldPhaseTest, DestroyedEnemiesAreScoredOnceAndGiveOneLifePer15001) {
    // Three enemies worth 5001 points each, destroyed without pickups.
    StageFileDesc file = MakeFile({QuietTemplate(10, 5001)},
                                  {MakeStage({{0, 0, 0.2f}, {0, 0, 0.5f}, {0, 0, 0.8f}}, -1)});
    World world;
    StartPlaying(world, file);
    world.Update(0.01f);
    for (int j = 0; j < 3; ++j) {
        Destroy(world, j);
    }
    // 0.5 s is longer than the explosion of 0.3 s, so an enemy scored again while it explodes or
    // when it vanishes would push the total over 15003.
    RunFrames(world, 50, 0.01f);
    EXPECT_EQ(world.score, 15003);
    EXPECT_EQ(world.lives, 4);
    // The third kill brings the count from 10002 to 15003, which gives the life and resets the
    // count.
    EXPECT_EQ(world.extraLifePoints, 0);
}

TEST(WorldPhaseTest, BombDamagesEnemiesAndWipesTheirBullets) {
    // With 1000 hit points the enemy outlasts the bomb, so the damage of a single frame can be
    // read off.
    EnemyTemplateDesc shooter = QuietTemplate(1000);
    shooter.weaponType = 8;  // one bullet per gun
    shooter.movementPattern = 1;
    World world;
    StartPlaying(world, MakeFile({shooter}, {MakeStage({{0, 0, 0.5f}}, -1)}));
    world.Update(0.01f);
    EnemyShip& enemy = world.enemies[0];
    // Moved down from its waiting place above the screen, and given a short interval so that shots
    // fall within the next 0.2 s.
    enemy.y = 0.3f;
    enemy.fireInterval = 0.05f;
    RunFrames(world, 10, 0.02f);
    ASSERT_GT(enemy.CountLiveBullets(), 0);

    enemy.weaponType = 2;  // no new shots, so only the wipe is seen
    world.bombActive = 1;
    const int32_t before = enemy.hitPoints;
    world.Update(0.25f);
    EXPECT_EQ(enemy.CountLiveBullets(), 0);
    // 0.25 * 70 is 17.5, and the fraction is dropped in each frame.
    EXPECT_EQ(enemy.hitPoints, before - 17);  // trunc(0.25 * 70)
    RunFrames(world, 5, 0.25f);               // the bomb lasts 1.5 s
    // With the first frame that makes 6 * 0.25 = 1.5 s. The bomb ends only beyond that time, so it
    // takes one more frame.
    EXPECT_EQ(world.bombActive, 1);
    world.Update(0.25f);
    EXPECT_EQ(world.bombActive, 0);
    EXPECT_EQ(world.bombClock, 0.0f);
}

TEST(WorldPhaseTest, ExplosionsUseTheFirstFreeRecordAndEndAfterTheirAnimation) {
    World world;
    StartPlaying(world, OneStage({{0, 1000, 0.5f}}, -1));
    // Asks for three more than there are records. The extra ones are dropped, so record 1 still
    // holds its own x of 0.1 and no running explosion is replaced.
    for (int i = 0; i < kExplosionCount + 3; ++i) {
        world.SpawnExplosion(kExplosionSpark, 0.1f * i, 0.5f);
    }
    EXPECT_EQ(world.explosions[kExplosionCount - 1].active, 1);
    EXPECT_FLOAT_EQ(world.explosions[1].x, 0.1f);
    // The length is tested before the frame's time is added, so the second frame still sees 0.15 s
    // and the record lives until the third.
    RunFrames(world, 2, 0.15f);  // 0.3 s > 0.2 s, but the test comes first
    EXPECT_EQ(world.explosions[0].active, 1);
    world.Update(0.01f);
    EXPECT_EQ(world.explosions[0].active, 0);
}

TEST(WorldPhaseTest, EnemyWithoutATemplateIsNeverReleased) {
    // Enemy 0 gets the empty slot 2 below, enemy 1 has a negative slot, and enemy 2 is good except
    // for a leader number that names no enemy.
    StageFileDesc file = OneStage({{5, 0, 0.5f}, {-1, 0, 0.5f}, {0, 0, 0.5f, 42}}, 0);
    TemplateSlotDesc empty;
    empty.present = 0;
    file.templates.push_back(empty);  // slot 2 is empty
    file.stages[0].templateIndices[0] = 2;
    World world;
    StartPlaying(world, file);
    RunFrames(world, 20, 0.05f);
    EXPECT_EQ(world.enemies[0].active, 0);
    EXPECT_EQ(world.enemies[1].active, 0);
    EXPECT_EQ(world.enemies[2].active, 1);
    // An unknown leader becomes null, and the enemy flies as one without a leader.
    EXPECT_EQ(world.enemies[2].leader, nullptr);
    // The boss is enemy 0, which never enters, so its being inactive must not pass for a defeated
    // boss.
    EXPECT_EQ(world.phase, kPhasePlay);
}

TEST(WorldPhaseTest, ListsOfUnequalLengthGiveTheEnemiesAllListsHave) {
    StageFileDesc file = OneStage({{0, 0, 0.2f}, {0, 0, 0.4f}, {0, 0, 0.6f}}, -1);
    // The lists now hold 3, 2, 3 and 1 entries while enemyCount still says 3. Only enemy 0 has an
    // entry in each of them, so it is the only one built.
    file.stages[0].entryTicks.pop_back();
    file.stages[0].leaderIndices.resize(1);
    World world;
    StartPlaying(world, file);
    EXPECT_EQ(world.EnemyCount(), 1);
    // Running frames shows that nothing later goes back to the stated count of 3.
    RunFrames(world, 5);
}

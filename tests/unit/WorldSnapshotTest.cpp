// The world snapshot: a saved world loads back to the same bytes, its
// layout, and snapshots that do not fit the loaded stage data.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "game/World.h"
#include "util/Stream.h"
#include "util/System.h"

namespace {

// Builds two equal stages, so a snapshot's stage count is 2 and a stage number of 3 is out of
// range. Odd enemies use the follower template and name enemy 0 as their leader; even ones use the
// shooter and pass -1 for no leader. The first four get x 0.1, 0.3, 0.5 and 0.7, and the row
// repeats after that.
StageFileDesc BusyFile(int enemyCount = 4) {
    EnemyTemplateDesc shooter = QuietTemplate(400, 20);
    shooter.weaponType = 8;
    shooter.movementPattern = 1;
    EnemyTemplateDesc follower = QuietTemplate(30, 10);
    follower.movementPattern = 10;
    std::vector<TestEnemy> enemies;
    for (int j = 0; j < enemyCount; ++j) {
        enemies.push_back({j % 2, j, 0.1f + 0.2f * static_cast<float>(j % 4), j % 2 ? 0 : -1});
    }
    StageFileDesc file = MakeFile({shooter, follower}, {MakeStage(enemies, 0, {2})});
    file.stages.push_back(file.stages[0]);
    return file;
}

// A failed save is reported without ending the test, since the fatal ASSERT macros need a void
// function; the bytes written so far are still returned.
std::vector<uint8_t> Save(const World& world) {
    MemoryOutStream out;
    EXPECT_TRUE(world.SaveSnapshot(out));
    return out.Bytes();
}

// A world some seconds into stage 1 with bullets, items and explosions.
void Play(World& world, const StageFileDesc& file) {
    SeedRandom(3);
    StartPlaying(world, file);
    world.player.firing = 1;
    world.player.right = 1;
    // 90 frames of 0.02 make 1.8 seconds. The fields below are set after these frames, so the
    // tests can expect their exact values in the snapshot.
    RunFrames(world, 90, 0.02f);
    world.items[1].active = 1;
    world.items[1].itemType = kItemSpeed;
    world.items[1].x = 0.3f;
    world.items[1].typeClock = 0.7f;
    world.SpawnExplosion(kExplosionBlast, 0.2f, 0.4f);
    world.explosions[19].active = 1;
    world.explosions[19].x = 0.9f;
    world.score = 1234;
    world.extraLifePoints = 567;
    world.lives = 2;
    world.bombActive = 1;
    world.bombClock = 0.25f;
}

}  // namespace

TEST(WorldSnapshotTest, LoadedWorldSavesTheSameBytes) {
    const StageFileDesc file = BusyFile();
    World world;
    Play(world, file);
    const std::vector<uint8_t> first = Save(world);

    World copy;
    // The stage file has to be loaded before the snapshot, which is checked against it.
    copy.LoadStage(WorldTestSprites(), WorldSounds(), file);
    MemoryInStream in(first.data(), first.size());
    ASSERT_TRUE(copy.LoadSnapshot(in));
    copy.RelinkAfterLoad();
    // The loader must read exactly as many bytes as the save wrote.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(Save(copy), first);

    EXPECT_EQ(copy.score, 1234);
    EXPECT_EQ(copy.stageNumber, 1);
    EXPECT_EQ(copy.phase, kPhasePlay);
    EXPECT_EQ(copy.items[1].itemType, kItemSpeed);
    EXPECT_FLOAT_EQ(copy.items[1].typeClock, 0.7f);
    EXPECT_FLOAT_EQ(copy.explosions[19].x, 0.9f);
    EXPECT_FLOAT_EQ(copy.bombClock, 0.25f);
    EXPECT_EQ(copy.items[1].sprite, world.items[1].sprite);
    ASSERT_EQ(copy.EnemyCount(), 4);
    // The leader must point into the copy's own enemies; a pointer kept from the saved world would
    // fail here.
    EXPECT_EQ(copy.enemies[1].leader, &copy.enemies[0]);
    EXPECT_EQ(copy.enemies[0].leader, nullptr);
    EXPECT_EQ(copy.enemies[0].sprite, world.enemies[0].sprite);
    EXPECT_EQ(copy.enemies[0].gunLayers, world.enemies[0].gunLayers);
    EXPECT_EQ(copy.player.gunLayers, world.player.gunLayers);
    EXPECT_EQ(copy.player.CountLiveBullets(), world.player.CountLiveBullets());

    // Both go on alike.
    SeedRandom(11);
    RunFrames(world, 30, 0.02f);
    SeedRandom(11);
    // Both worlds draw on the same random generator, so it is seeded with 11 again before the copy
    // runs; otherwise the copy would go on from where the first run stopped.
    RunFrames(copy, 30, 0.02f);
    EXPECT_EQ(Save(copy), Save(world));
}

TEST(WorldSnapshotTest, Layout) {
    const StageFileDesc file = BusyFile(3);
    World world;
    Play(world, file);
    const std::vector<uint8_t> bytes = Save(world);
    MemoryOutStream player;
    world.player.Save(player);
    MemoryOutStream enemy;
    world.enemies[0].Save(enemy);
    // Ten counters, five items of 92 bytes, the ships, and explosion
    // records 3 to 19 of 20 bytes each.
    const size_t ships = player.Bytes().size() + 3 * enemy.Bytes().size();
    // With three enemies, explosions 0 to 2 have no record, so 17 of the 20 remain: 40 + 460 +
    // ships + 340 bytes.
    ASSERT_EQ(bytes.size(), 40 + 5 * 92 + ships + 17 * 20);

    int32_t stageNumber = 0, phase = 0;
    // The counters take 4 bytes each, so offset 8 is the third and offset 36 the tenth and last.
    std::memcpy(&stageNumber, bytes.data() + 8, 4);
    std::memcpy(&phase, bytes.data() + 36, 4);
    EXPECT_EQ(stageNumber, 1);
    EXPECT_EQ(phase, kPhasePlay);
    // Item 1: its sprite index after the leading word, its type near the end.
    int32_t sprite = 0, type = 0;
    // Item 1 starts at 40 + 92 = 132, which puts its sprite index at 136 and its type at 212.
    std::memcpy(&sprite, bytes.data() + 40 + 92 + 4, 4);
    std::memcpy(&type, bytes.data() + 40 + 92 + 80, 4);
    EXPECT_EQ(sprite, kItemSprite);
    EXPECT_EQ(type, kItemSpeed);
    // The last explosion record: active, clock, x, y, kind.
    float x = 0.0f;
    // Each of the five fields takes 4 bytes, so x lies 8 bytes into the 20-byte record, 12 before
    // the end of the snapshot.
    std::memcpy(&x, bytes.data() + bytes.size() - 12, 4);
    EXPECT_FLOAT_EQ(x, 0.9f);
}

// There is one explosion record fewer for each enemy: 17 with three enemies, 16 with four, none
// with twenty. Each ship is measured on its own here rather than taken as equal in size.
TEST(WorldSnapshotTest, TwentyEnemiesLeaveNoExplosionRecords) {
    const StageFileDesc file = BusyFile(20);
    World world;
    Play(world, file);
    const std::vector<uint8_t> bytes = Save(world);
    MemoryOutStream player;
    world.player.Save(player);
    size_t ships = player.Bytes().size();
    for (const EnemyShip& enemy : world.enemies) {
        MemoryOutStream one;
        enemy.Save(one);
        ships += one.Bytes().size();
    }
    EXPECT_EQ(bytes.size(), 40 + 5 * 92 + ships);
}

TEST(WorldSnapshotTest, SavedDuringTheFirstIntroHoldsNoEnemies) {
    const StageFileDesc file = BusyFile();
    World world;
    world.LoadStage(WorldTestSprites(), WorldSounds(), file);
    world.Update(0.5f);
    const std::vector<uint8_t> bytes = Save(world);
    World copy;
    copy.LoadStage(WorldTestSprites(), WorldSounds(), file);
    MemoryInStream in(bytes.data(), bytes.size());
    ASSERT_TRUE(copy.LoadSnapshot(in));
    copy.RelinkAfterLoad();
    EXPECT_EQ(copy.EnemyCount(), 0);
    EXPECT_EQ(Save(copy), bytes);
    // The half second before the save and these 1.1 seconds make 1.6, the step that takes a fresh
    // world into play in the next test. The enemies appear only now, so they come from the stage
    // file and not from the snapshot.
    copy.Update(1.1f);
    EXPECT_EQ(copy.phase, kPhasePlay);
    EXPECT_EQ(copy.EnemyCount(), 4);
}

TEST(WorldSnapshotTest, SnapshotThatDoesNotFitFailsAndChangesNothing) {
    const StageFileDesc file = BusyFile();
    World world;
    Play(world, file);
    const std::vector<uint8_t> good = Save(world);

    // Overwrites one 4-byte counter in a copy of the good snapshot. The length stays right, so
    // only the value can cause the refusal.
    auto withWord = [&](size_t offset, int32_t value) {
        std::vector<uint8_t> bytes = good;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // With four enemies the snapshot ends in 16 explosion records, 320 bytes; cutting 30 more
    // lands in the last enemy. Byte 200 falls inside item 1, which spans 132 to 223. The word at
    // 12 holds the stage count, 2 here, and the word at 8 the stage number.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"counters only", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"cut in the items", std::vector<uint8_t>(good.begin(), good.begin() + 200)},
        {"cut in the enemies", std::vector<uint8_t>(good.begin(), good.end() - 20 * 16 - 30)},
        {"last byte missing", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"other stage count", withWord(12, 3)},
        {"stage past the count", withWord(8, 3)},
        {"negative stage", withWord(8, -1)},
        {"unknown phase", withWord(36, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World target;
        target.LoadStage(WorldTestSprites(), WorldSounds(), file);
        const std::vector<uint8_t> before = Save(target);
        MemoryInStream in(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(target.LoadSnapshot(in));
        // Compares the whole saved state, so even a load that runs out at the very last byte must
        // not leave earlier fields changed.
        EXPECT_EQ(Save(target), before);
        // A new game starts from there.
        target.Update(1.6f);
        EXPECT_EQ(target.phase, kPhasePlay);
    }

    // Loaded against other stage data (one stage only): refused.
    StageFileDesc shorter = file;
    // One stage is left, while the good snapshot was saved with two.
    shorter.stages.pop_back();
    World other;
    other.LoadStage(WorldTestSprites(), WorldSounds(), shorter);
    MemoryInStream in(good.data(), good.size());
    EXPECT_FALSE(other.LoadSnapshot(in));
}

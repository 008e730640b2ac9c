// Builds the world test sprites and stage data described in WorldFixture.h.
#include "WorldFixture.h"

#include <string>

#include <gtest/gtest.h>

#include "kit/FixtureSprites.h"
#include "kit/TestScratch.h"
#include "sprite/BitmapCache.h"
#include "sprite/CollectionFormat.h"
#include "sprite/SpriteCollection.h"

namespace {

// Every picture is cut from the top left of one white bitmap.
LayerDesc Solid(const char* name, int w, int h, float px = 0.0f, float py = 0.0f,
                float lasts = 0.0f) {
    return CornerLayer(name, "World.bmp", w, h, px, py, lasts);
}

// The animations are found by position, so the order of the three push_back calls is part of the
// data. Only the explosion has a duration; the other two keep the default of 0.
ObjectDesc EnemyObject(const char* name) {
    ObjectDesc object = MakeObject(name);
    object.animations.push_back(MakeAnimation(
        "Fly", {Solid("Body", kTestEnemyWidth, kTestEnemyHeight), Solid("G1", 2, 2, 9, 14)}));
    object.animations.push_back(MakeAnimation(
        "Explode",
        {Solid("Body", kTestEnemyWidth, kTestEnemyHeight, 0, 0, kTestEnemyExplosionSeconds)}));
    object.animations.push_back(
        MakeAnimation("Hit", {Solid("Body", kTestEnemyWidth, kTestEnemyHeight)}));
    return object;
}

CollectionDesc WorldCollection() {
    // The highest index filled below is kItemSprite, 27, so 28 entries are the least that will do.
    // A sprite with a higher index needs a larger count here.
    CollectionDesc desc = EmptyCollection(28);
    ObjectDesc& player = desc.objects[kPlayerSprite];
    player = MakeObject("Player");
    // The loop counter becomes the animation index. The name is built from a char and a
    // std::string, so 'P' + "4" joins to "P4" and does not add numbers.
    for (int k = 0; k <= 5; ++k) {
        const float lasts = k == 4 ? kTestPlayerExplosionSeconds : 0.0f;
        player.animations.push_back(
            MakeAnimation('P' + std::to_string(k),
                          {Solid("Body", kTestPlayerSize, kTestPlayerSize, 0, 0, lasts)}));
    }
    desc.objects[kTestEnemySprite] = EnemyObject("Enemy");
    desc.objects[kTestCarrierSprite] = EnemyObject("Carrier");
    ObjectDesc& bullets = desc.objects[kExplosionSprite];
    bullets = MakeObject("Bullets");
    for (int k = 0; k <= 16; ++k) {
        // These three indices are the ones that must end by themselves; the pictures for bullets
        // in flight get no duration.
        const bool explosion = k == 9 || k == 10 || k == 16;
        bullets.animations.push_back(
            MakeAnimation('B' + std::to_string(k),
                          {Solid("Shot", 4, 6, 0, 0, explosion ? kTestExplosionSeconds : 0.0f)}));
    }
    ObjectDesc& item = desc.objects[kItemSprite];
    item = MakeObject("Item");
    for (int k = 0; k <= 6; ++k) {
        item.animations.push_back(
            MakeAnimation('I' + std::to_string(k), {Solid("Body", kTestItemSize, kTestItemSize)}));
    }
    return desc;
}

// Owns the cache together with the collection that uses it. The cache is declared first, so it is
// already built when the constructor hands its address to the collection.
struct TestSprites {
    TestSprites() {
        // The cache has to be set before the load, which is where the bitmap is needed.
        sprites.SetCache(&cache);
        EXPECT_TRUE(LoadOnWhiteBitmap(sprites, WorldCollection(), kit::TestScratch("world_sprites"),
                                      "World.bmp"));
    }

    BitmapCache cache;
    SpriteCollection sprites;
};

}  // namespace

const SpriteCollection& WorldTestSprites() {
    // The sprites are loaded on the first call, so a failed load is reported in whichever test
    // happens to call first. The object is never deleted, which keeps the returned reference valid
    // for worlds of later tests.
    static TestSprites* test = new TestSprites();  // lives to the end of the run
    return test->sprites;
}

EnemyTemplateDesc QuietTemplate(int32_t hitPoints, int32_t scoreValue) {
    EnemyTemplateDesc enemy;
    enemy.spriteIndex = kTestEnemySprite;
    enemy.hitPoints = hitPoints;
    enemy.scoreValue = scoreValue;
    enemy.weaponType = 2;  // fires nothing
    enemy.movementPattern = 99;
    // Speeds are shares of the screen per second: with a direction flag set, a frame of 0.1 s
    // moves the enemy by 0.1 * 0.1 = 0.01.
    enemy.ySpeed = 0.1f;
    enemy.xSpeed = 0.1f;
    return enemy;
}

StageDesc MakeStage(const std::vector<TestEnemy>& enemies, int32_t boss,
                    std::vector<int32_t> checkpoints) {
    StageDesc stage;
    stage.bossIndex = boss;
    // The count is taken from the list, so it agrees with the four parallel lists filled below.
    // Entry j of each list belongs to enemy j, the number that boss, leader and checkpoints refer
    // to.
    stage.enemyCount = static_cast<int32_t>(enemies.size());
    stage.checkpoints = std::move(checkpoints);
    for (const TestEnemy& enemy : enemies) {
        stage.templateIndices.push_back(enemy.templateIndex);
        stage.entryTicks.push_back(enemy.entryTick);
        stage.startX.push_back(enemy.startX);
        stage.leaderIndices.push_back(enemy.leader);
    }
    return stage;
}

StageFileDesc MakeFile(std::vector<EnemyTemplateDesc> templates, std::vector<StageDesc> stages) {
    StageFileDesc file;
    // The position in the argument becomes the slot number that TestEnemy::templateIndex names, so
    // reordering the templates changes which enemy gets which.
    for (EnemyTemplateDesc& enemy : templates) {
        TemplateSlotDesc slot;
        slot.enemy = std::move(enemy);
        file.templates.push_back(std::move(slot));
    }
    file.stages = std::move(stages);
    return file;
}

void StartPlaying(World& world, const StageFileDesc& file) {
    world.LoadStage(WorldTestSprites(), WorldSounds(), file);
    // The intro ends after more than 1.5 s, and the two steps add up to 1.6 s.
    world.Update(1.0f);
    world.Update(0.6f);
    // A failed ASSERT returns from this helper only. A caller that must stop as well has to wrap
    // the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(world.phase, kPhasePlay);
}

void RunFrames(World& world, int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        world.Update(dt);
    }
}

void PlacePlayer(World& world, float x, float y) {
    // Leaving the entering state stops the entry flight, and clearing the direction flags keeps
    // the ship from drifting off the position set here.
    world.player.animationState = kShipIdle;
    world.player.up = world.player.down = world.player.left = world.player.right = 0;
    world.player.x = x;
    world.player.y = y;
}

// Builds the world test sprites and stage data described in WorldFixture.h.
#include "WorldFixture.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/GameContext.h"
#include "gfx/BmpWriter.h"
#include "sprite/BitmapCache.h"
#include "sprite/CollectionFormat.h"
#include "sprite/SpriteCollection.h"
#include "util/Stream.h"

namespace {

LayerDesc Solid(const char* name, int w, int h, float px = 0.0f, float py = 0.0f,
                float lasts = 0.0f) {
    LayerDesc layer;
    layer.name = name;
    PictureDesc picture;
    picture.bitmap = "World.bmp";
    picture.subRectFlag = 1;
    picture.right = w - 1;
    picture.bottom = h - 1;
    layer.pictures.push_back(picture);
    layer.pictureTimes.push_back(0.0f);
    if (lasts > 0.0f) {
        layer.pictures.push_back(picture);
        layer.pictureTimes.push_back(lasts);
    }
    PositionDesc position;
    position.x = px;
    position.y = py;
    layer.positions.push_back(position);
    layer.positionTimes.push_back(0.0f);
    return layer;
}

AnimationDesc Animation(const std::string& name, std::vector<LayerDesc> layers) {
    AnimationDesc animation;
    animation.name = name.c_str();
    animation.layers = std::move(layers);
    return animation;
}

ObjectDesc EnemyObject(const char* name) {
    ObjectDesc object;
    object.name = name;
    object.animations.push_back(Animation(
        "Fly", {Solid("Body", kTestEnemyWidth, kTestEnemyHeight), Solid("G1", 2, 2, 9, 14)}));
    object.animations.push_back(Animation(
        "Explode",
        {Solid("Body", kTestEnemyWidth, kTestEnemyHeight, 0, 0, kTestEnemyExplosionSeconds)}));
    object.animations.push_back(
        Animation("Hit", {Solid("Body", kTestEnemyWidth, kTestEnemyHeight)}));
    return object;
}

CollectionDesc WorldCollection() {
    CollectionDesc desc;
    desc.objects.resize(28);
    for (ObjectDesc& object : desc.objects) {
        object.present = 0;
    }
    ObjectDesc& player = desc.objects[kPlayerSprite];
    player = ObjectDesc();
    player.name = "Player";
    for (int k = 0; k <= 5; ++k) {
        const float lasts = k == 4 ? kTestPlayerExplosionSeconds : 0.0f;
        player.animations.push_back(
            Animation("P" + std::to_string(k),
                      {Solid("Body", kTestPlayerSize, kTestPlayerSize, 0, 0, lasts)}));
    }
    desc.objects[kTestEnemySprite] = EnemyObject("Enemy");
    desc.objects[kTestCarrierSprite] = EnemyObject("Carrier");
    ObjectDesc& bullets = desc.objects[kExplosionSprite];
    bullets = ObjectDesc();
    bullets.name = "Bullets";
    for (int k = 0; k <= 16; ++k) {
        const bool explosion = k == 9 || k == 10 || k == 16;
        bullets.animations.push_back(
            Animation("B" + std::to_string(k),
                      {Solid("Shot", 4, 6, 0, 0, explosion ? kTestExplosionSeconds : 0.0f)}));
    }
    ObjectDesc& item = desc.objects[kItemSprite];
    item = ObjectDesc();
    item.name = "Item";
    for (int k = 0; k <= 6; ++k) {
        item.animations.push_back(
            Animation("I" + std::to_string(k), {Solid("Body", kTestItemSize, kTestItemSize)}));
    }
    return desc;
}

struct TestContext {
    TestContext() {
        const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                             ("world_sprites_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::vector<uint16_t> white(64 * 64, 0xFFFF);
        BmpImage image;
        image.pixels = white.data();
        image.width = 64;
        image.height = 64;
        image.pitch = 64;
        {
            FileOutStream out(String((folder / "World.bmp").string().c_str()));
            EXPECT_TRUE(WriteBmp(out, image, BmpLayout::Plain));
            EXPECT_TRUE(out.Close());
        }
        context.sprites.SetCache(&cache);
        const String prefix = String(folder.string().c_str()) + "/";
        EXPECT_TRUE(context.sprites.Load(WorldCollection(), prefix));
        std::filesystem::remove_all(folder);
    }

    BitmapCache cache;
    GameContext context;
};

}  // namespace

GameContext* WorldTestContext() {
    static TestContext* test = new TestContext();  // lives to the end of the run
    return &test->context;
}

EnemyTemplateDesc QuietTemplate(int32_t hitPoints, int32_t scoreValue) {
    EnemyTemplateDesc enemy;
    enemy.spriteIndex = kTestEnemySprite;
    enemy.hitPoints = hitPoints;
    enemy.scoreValue = scoreValue;
    enemy.weaponType = 2;  // fires nothing
    enemy.movementPattern = 99;
    enemy.ySpeed = 0.1f;
    enemy.xSpeed = 0.1f;
    return enemy;
}

StageDesc MakeStage(const std::vector<TestEnemy>& enemies, int32_t boss,
                    std::vector<int32_t> checkpoints) {
    StageDesc stage;
    stage.bossIndex = boss;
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
    for (EnemyTemplateDesc& enemy : templates) {
        TemplateSlotDesc slot;
        slot.enemy = std::move(enemy);
        file.templates.push_back(std::move(slot));
    }
    file.stages = std::move(stages);
    return file;
}

void StartPlaying(World& world, const StageFileDesc& file) {
    world.LoadStage(WorldTestContext(), file);
    world.Update(1.0f);
    world.Update(0.6f);
    ASSERT_EQ(world.phase, kPhasePlay);
}

void RunFrames(World& world, int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        world.Update(dt);
    }
}

void PlacePlayer(World& world, float x, float y) {
    world.player.animationState = kShipIdle;
    world.player.up = world.player.down = world.player.left = world.player.right = 0;
    world.player.x = x;
    world.player.y = y;
}

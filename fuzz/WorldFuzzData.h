// Shared by the world fuzz targets: a small sprite collection in a game
// context (written to a scratch folder once), stage data with one template
// per movement pattern, and a driver that plays frames with varied input.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameContext.h"
#include "game/StageFormat.h"
#include "game/World.h"
#include "gfx/BmpWriter.h"
#include "sprite/CollectionFormat.h"
#include "util/Stream.h"

namespace worldfuzz {

inline LayerDesc Solid(const char* name, int w, int h, float px = 0.0f, float py = 0.0f,
                       float lasts = 0.0f) {
    LayerDesc layer;
    layer.name = name;
    PictureDesc picture;
    picture.bitmap = "F.bmp";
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

inline AnimationDesc Animation(const std::string& name, std::vector<LayerDesc> layers) {
    AnimationDesc animation;
    animation.name = name.c_str();
    animation.layers = std::move(layers);
    return animation;
}

// Entries 0 (player, 32 x 32), 1 and 15 (enemies with two guns), 23
// (bullets and explosions), 27 (items); the rest empty.
inline CollectionDesc Collection() {
    CollectionDesc desc;
    desc.objects.resize(28);
    for (ObjectDesc& object : desc.objects) {
        object.present = 0;
    }
    ObjectDesc& player = desc.objects[0];
    player = ObjectDesc();
    player.name = "Player";
    for (int k = 0; k <= 5; ++k) {
        player.animations.push_back(Animation("P" + std::to_string(k),
                                              {Solid("Body", 32, 32, 0, 0, k == 4 ? 0.3f : 0.0f)}));
    }
    for (int index : {1, 15}) {
        ObjectDesc& enemy = desc.objects[static_cast<size_t>(index)];
        enemy = ObjectDesc();
        enemy.name = index == 1 ? "Enemy" : "Carrier";
        enemy.animations.push_back(Animation(
            "Fly", {Solid("Body", 24, 20), Solid("G1", 2, 2, 3, 16), Solid("G2", 2, 2, 19, 16)}));
        enemy.animations.push_back(Animation("Explode", {Solid("Body", 24, 20, 0, 0, 0.2f)}));
        enemy.animations.push_back(Animation("Hit", {Solid("Body", 24, 20)}));
    }
    ObjectDesc& bullets = desc.objects[23];
    bullets = ObjectDesc();
    bullets.name = "Bullets";
    for (int k = 0; k <= 16; ++k) {
        const bool explosion = k == 9 || k == 10 || k == 16;
        bullets.animations.push_back(Animation(
            "B" + std::to_string(k), {Solid("Shot", 4, 6, 0, 0, explosion ? 0.1f : 0.0f)}));
    }
    ObjectDesc& item = desc.objects[27];
    item = ObjectDesc();
    item.name = "Item";
    for (int k = 0; k <= 6; ++k) {
        item.animations.push_back(Animation("I" + std::to_string(k), {Solid("Body", 8, 8)}));
    }
    return desc;
}

// The context with the sprites loaded; built on first use and kept.
inline GameContext* Context() {
    static GameContext* context = [] {
        auto* built = new GameContext();
        const std::string folder = "/tmp/zarnoth_worldfuzz_" + std::to_string(::getpid());
        ::mkdir(folder.c_str(), 0700);
        std::vector<uint16_t> white(64 * 64, 0xFFFF);
        BmpImage image;
        image.pixels = white.data();
        image.width = 64;
        image.height = 64;
        image.pitch = 64;
        {
            FileOutStream out(String((folder + "/F.bmp").c_str()));
            WriteBmp(out, image, BmpLayout::Plain);
        }
        built->sprites.SetCache(&built->bitmaps);
        built->sprites.Load(Collection(), String((folder + "/").c_str()));
        std::remove((folder + "/F.bmp").c_str());
        ::rmdir(folder.c_str());
        return built;
    }();
    return context;
}

// One template per movement pattern (0..10) with a spread of weapons, two
// stages: the first with an enemy of each, boss the pattern-5 one, a
// checkpoint and followers; the second short.
inline StageFileDesc Stages() {
    StageFileDesc file;
    const int32_t weapons[11] = {10, 8, 9, 9, 11, 12, 14, 13, 8, 15, 10};
    for (int32_t pattern = 0; pattern < 11; ++pattern) {
        TemplateSlotDesc slot;
        slot.enemy.spriteIndex = pattern == 3 ? 15 : 1;
        slot.enemy.movementPattern = pattern;
        slot.enemy.weaponType = weapons[pattern];
        slot.enemy.hitPoints = pattern == 5 ? 800 : pattern == 6 ? 900 : 40;
        slot.enemy.fireInterval = 0.2f;
        slot.enemy.bulletLimit = 6;
        slot.enemy.scoreValue = 100 * (pattern + 1);
        file.templates.push_back(slot);
    }
    StageDesc first;
    first.bossIndex = 5;
    first.checkpoints = {2, 5};
    for (int32_t j = 0; j < 12; ++j) {
        first.templateIndices.push_back(j % 11);
        first.entryTicks.push_back(j / 2);
        first.startX.push_back(0.08f * static_cast<float>(j));
        first.leaderIndices.push_back(j == 10 || j == 11 ? 0 : -1);
    }
    first.enemyCount = 12;
    file.stages.push_back(first);
    StageDesc second;
    second.bossIndex = 1;
    second.templateIndices = {4, 6, 10};
    second.entryTicks = {0, 1, 1};
    second.startX = {0.2f, 0.5f, 0.7f};
    second.leaderIndices = {-1, -1, 1};
    second.enemyCount = 3;
    file.stages.push_back(second);
    return file;
}

// Plays frames; the control bytes steer the player, switch its fire and
// drop bombs as the gameplay screen would.
inline void Play(World& world, int frames, const uint8_t* controls, size_t controlCount) {
    for (int frame = 0; frame < frames; ++frame) {
        const uint8_t c = controlCount > 0 ? controls[static_cast<size_t>(frame) % controlCount]
                                           : static_cast<uint8_t>(frame * 37);
        Ship& player = world.player;
        if (player.animationState != kShipEntering) {
            player.up = c & 1;
            player.down = (c >> 1) & 1 && !player.up;
            player.left = (c >> 2) & 1;
            player.right = (c >> 3) & 1 && !player.left;
        }
        player.firing = (c >> 4) & 1;
        if ((c & 0xE0) == 0xE0 && world.phase != kPhaseIntro && !player.dying && player.bombs > 0 &&
            world.bombActive == 0) {
            --player.bombs;
            world.bombActive = 1;
        }
        if ((c & 0xE0) == 0xC0) {
            player.SetWeapon(c % 22);
        }
        world.Update((c & 0x60) == 0x60 ? 0.1f : 1.0f / 60.0f);
    }
}

}  // namespace worldfuzz

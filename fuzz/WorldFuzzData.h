// Shared by the world fuzz targets: a small sprite collection in a game
// context (its bitmap written to a scratch folder for the load only), stage
// data with one template per movement pattern, and a driver that plays
// frames with varied input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "game/StageFormat.h"
#include "game/World.h"
#include "kit/FixtureSprites.h"
#include "sprite/CollectionFormat.h"

namespace worldfuzz {

// Every picture is cut from the top left of one white bitmap.
inline LayerDesc Solid(const char* name, int w, int h, float px = 0.0f, float py = 0.0f,
                       float lasts = 0.0f) {
    return CornerLayer(name, "F.bmp", w, h, px, py, lasts);
}

// Entries 0 (player, 32 x 32), 1 and 15 (enemies with two guns), 23
// (bullets and explosions), 27 (items); the rest empty.
inline CollectionDesc Collection() {
    CollectionDesc desc = EmptyCollection(28);
    ObjectDesc& player = desc.objects[0];
    player = MakeObject("Player");
    for (int k = 0; k <= 5; ++k) {
        player.animations.push_back(MakeAnimation(
            "P" + std::to_string(k), {Solid("Body", 32, 32, 0, 0, k == 4 ? 0.3f : 0.0f)}));
    }
    for (int index : {1, 15}) {
        ObjectDesc& enemy = desc.objects[static_cast<size_t>(index)];
        enemy = MakeObject(index == 1 ? "Enemy" : "Carrier");
        enemy.animations.push_back(MakeAnimation(
            "Fly", {Solid("Body", 24, 20), Solid("G1", 2, 2, 3, 16), Solid("G2", 2, 2, 19, 16)}));
        enemy.animations.push_back(MakeAnimation("Explode", {Solid("Body", 24, 20, 0, 0, 0.2f)}));
        enemy.animations.push_back(MakeAnimation("Hit", {Solid("Body", 24, 20)}));
    }
    ObjectDesc& bullets = desc.objects[23];
    bullets = MakeObject("Bullets");
    for (int k = 0; k <= 16; ++k) {
        const bool explosion = k == 9 || k == 10 || k == 16;
        bullets.animations.push_back(MakeAnimation(
            "B" + std::to_string(k), {Solid("Shot", 4, 6, 0, 0, explosion ? 0.1f : 0.0f)}));
    }
    ObjectDesc& item = desc.objects[27];
    item = MakeObject("Item");
    for (int k = 0; k <= 6; ++k) {
        item.animations.push_back(MakeAnimation("I" + std::to_string(k), {Solid("Body", 8, 8)}));
    }
    return desc;
}

// The context with the sprites loaded; built on first use and kept.
inline GameContext* Context() {
    static GameContext* context = [] {
        auto* built = new GameContext();
        built->sprites.SetCache(&built->bitmaps);
        if (!LoadOnWhiteBitmap(built->sprites, Collection(),
                               {.name = "fuzz_world", .sweepEnded = true}, "F.bmp")) {
            // Without its sprites the world would fuzz nothing worth having.
            std::fprintf(stderr, "the world fuzz sprites did not load\n");
            std::abort();
        }
        return built;
    }();
    return context;
}

// The sprites of that context.
inline const SpriteCollection& Sprites() {
    return Context()->sprites;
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

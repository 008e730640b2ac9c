// Shared by the world fuzz targets: a small sprite collection in a game
// context (its bitmap written to a scratch folder for the load only), stage
// data with one template per movement pattern, a driver that plays frames
// with varied input, and a sink for saves that is reused across inputs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "game/StageFormat.h"
#include "game/World.h"
#include "kit/FixtureSprites.h"
#include "sprite/CollectionFormat.h"
#include "util/Stream.h"

namespace worldfuzz {

// Collects what a save writes in a buffer that keeps its room from one
// input to the next; saves write thousands of 4-byte fields, and growing a
// vector field by field would be most of a run's time.
class Sink : public OutStream {
public:
    int Write(const void* data, int size) override {
        if (data == nullptr || size <= 0) {
            return 0;
        }
        const size_t need = used + static_cast<size_t>(size);
        if (need > room) {
            size_t grown = room > 0 ? room : 1 << 16;
            while (grown < need) {
                grown *= 2;
            }
            std::unique_ptr<uint8_t[]> bigger(new uint8_t[grown]);
            if (used > 0) {
                std::memcpy(bigger.get(), bytes.get(), used);
            }
            bytes = std::move(bigger);
            room = grown;
        }
        // Nearly every write is one 4-byte field, which a copy of a fixed
        // size does without a call.
        if (size == 4) {
            std::memcpy(bytes.get() + used, data, 4);
        } else {
            std::memcpy(bytes.get() + used, data, static_cast<size_t>(size));
        }
        used = need;
        return size;
    }
    void Clear() { used = 0; }
    const uint8_t* Data() const { return bytes.get(); }
    size_t Size() const { return used; }
    bool Same(const Sink& other) const {
        return used == other.used && (used == 0 || std::memcmp(Data(), other.Data(), used) == 0);
    }

private:
    std::unique_ptr<uint8_t[]> bytes;
    size_t room = 0;
    size_t used = 0;
};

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

// Four templates (both enemy sprites, the boss, a spread of weapons) and
// three short stages of one or two enemies, with bosses, a follower and
// checkpoints. A snapshot holds the stage's enemies whole, movement
// pattern and weapon included, so the play reaches every pattern through
// the snapshot bytes; few templates and enemies keep a world quick to
// build, read and write.
inline StageFileDesc Stages() {
    StageFileDesc file;
    struct Kind {
        int32_t sprite, pattern, weapon, hitPoints;
    };
    const Kind kinds[] = {{1, 0, 10, 40}, {15, 3, 9, 40}, {1, 5, 12, 800}, {1, 9, 15, 60}};
    for (const Kind& kind : kinds) {
        TemplateSlotDesc slot;
        slot.enemy.spriteIndex = kind.sprite;
        slot.enemy.movementPattern = kind.pattern;
        slot.enemy.weaponType = kind.weapon;
        slot.enemy.hitPoints = kind.hitPoints;
        slot.enemy.fireInterval = 0.2f;
        slot.enemy.bulletLimit = 6;
        slot.enemy.scoreValue = 100 * kind.pattern + 100;
        file.templates.push_back(slot);
    }
    struct Plan {
        std::vector<int32_t> templates, ticks, leaders, checkpoints;
        int32_t boss;
    };
    const Plan plans[] = {
        {{2}, {1}, {-1}, {0}, 0},
        {{3, 1}, {0, 1}, {-1, 0}, {1}, 0},
        {{0}, {0}, {-1}, {}, 0},
    };
    for (const Plan& plan : plans) {
        StageDesc stage;
        stage.bossIndex = plan.boss;
        stage.checkpoints = plan.checkpoints;
        stage.templateIndices = plan.templates;
        stage.entryTicks = plan.ticks;
        stage.leaderIndices = plan.leaders;
        for (size_t j = 0; j < plan.templates.size(); ++j) {
            stage.startX.push_back(0.15f + 0.2f * static_cast<float>(j));
        }
        stage.enemyCount = static_cast<int32_t>(plan.templates.size());
        file.stages.push_back(stage);
    }
    return file;
}

// The stage data, read once.
inline const StageFileDesc& SharedStages() {
    static const StageFileDesc stages = Stages();
    return stages;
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

// Worlds as the game leaves them, for seeds: each stage at its start,
// some way into it, and late (with bullets in flight and enemies down).
// Calls save(world) for each.
template <class Save>
void SeedWorlds(Save&& save) {
    for (int32_t stage = 1; stage <= static_cast<int32_t>(SharedStages().stages.size()); ++stage) {
        for (int frames : {0, 150, 600}) {
            World world;
            world.LoadStage(Sprites(), WorldSounds(), SharedStages());
            world.StartAtStage(stage);
            const uint8_t controls[] = {0x11, 0x15, 0x19, 0x12, 0xC3, 0x1A, 0xE0, 0x14};
            Play(world, frames, controls, sizeof controls);
            save(world);
        }
    }
}

// With ZARNOTH_FUZZ_WRITE_SEEDS naming a folder, writes the seeds make()
// returns there as seed0, seed1, ... and ends the process; this is how the
// seeds in fuzz/corpus/<target>/ are made, so that they fit the stage data
// above. Does nothing otherwise.
template <class Make>
void WriteSeedsIfAsked(Make&& make) {
    const char* folder = std::getenv("ZARNOTH_FUZZ_WRITE_SEEDS");
    if (folder == nullptr) {
        return;
    }
    const std::vector<std::vector<uint8_t>> seeds = make();
    for (size_t i = 0; i < seeds.size(); ++i) {
        const std::string path = std::string(folder) + "/seed" + std::to_string(i);
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr ||
            (!seeds[i].empty() &&
             std::fwrite(seeds[i].data(), 1, seeds[i].size(), file) != seeds[i].size())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
        std::fclose(file);
    }
    std::fprintf(stderr, "%zu seeds written to %s\n", seeds.size(), folder);
    std::exit(0);
}

}  // namespace worldfuzz

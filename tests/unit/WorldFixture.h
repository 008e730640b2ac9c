// Test fixtures for the world: a small sprite collection in a game context,
// stage data built in the test, and a world started on it.
//
// Sprites (all pictures solid, so every pixel of a box hits):
//   0 "Player": animations 0..5, a 32 x 32 body; animation 4 (the
//     explosion) lasts 0.5 s.
//   1 "Enemy": animations 0 (flying, with a gun layer "G1"), 1 (exploding,
//     0.3 s) and 2 (hit flash); a 20 x 16 body.
//   15 "Carrier": like "Enemy" (the sprite that always leaves a capsule).
//   23 "Bullets": animations 0..16, each a 4 x 6 picture; 9, 10 and 16, the
//     explosions, last 0.2 s.
//   27 "Item": animations 0..6, an 8 x 8 picture.
// Every other entry is empty.
#pragma once

#include <cstdint>
#include <vector>

#include "game/StageFormat.h"
#include "game/World.h"

// The sprites above, loaded once and kept for the whole run.
const SpriteCollection& WorldTestSprites();

constexpr int32_t kTestEnemySprite = 1;
constexpr int32_t kTestCarrierSprite = 15;
constexpr int32_t kTestPlayerSize = 32;
constexpr int32_t kTestEnemyWidth = 20;
constexpr int32_t kTestEnemyHeight = 16;
constexpr int32_t kTestItemSize = 8;
constexpr float kTestEnemyExplosionSeconds = 0.3f;
constexpr float kTestPlayerExplosionSeconds = 0.5f;
constexpr float kTestExplosionSeconds = 0.2f;

// A template that flies straight down (pattern 9 would dive; this uses an
// unknown pattern, so only its flags move it) and never shoots.
EnemyTemplateDesc QuietTemplate(int32_t hitPoints = 10, int32_t scoreValue = 15);

// One enemy of a stage: template slot, entry tick, start x, leader.
struct TestEnemy {
    int32_t templateIndex = 0;
    int32_t entryTick = 0;
    float startX = 0.5f;
    int32_t leader = -1;
};

StageDesc MakeStage(const std::vector<TestEnemy>& enemies, int32_t boss,
                    std::vector<int32_t> checkpoints = {});
StageFileDesc MakeFile(std::vector<EnemyTemplateDesc> templates, std::vector<StageDesc> stages);

// Starts a game on the data and runs the intro, so that stage 1 is in play
// (phase 2) with the player still entering.
void StartPlaying(World& world, const StageFileDesc& file);
// Runs frames of dt seconds.
void RunFrames(World& world, int frames, float dt = 1.0f / 60.0f);
// The player with its entry over, at a position, not firing.
void PlacePlayer(World& world, float x, float y);

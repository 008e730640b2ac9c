// StageData: one stage as the game plays it, built from a stage record of
// "Data\Game.stg". The enemy count is the number of enemies that have an
// entry in all four per-enemy lists, so every per-enemy lookup is in range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct StageDesc;

struct StageData {
    // The stage of a record (an empty slot gives a stage without enemies).
    static StageData FromDesc(const StageDesc& desc);

    // The enemy that index names, or -1 when it names none of the stage's.
    int32_t EnemyAt(int32_t index) const { return index >= 0 && index < enemyCount ? index : -1; }
    // Leader of enemy j: an enemy index, or -1 for none.
    int32_t LeaderOf(int j) const { return EnemyAt(leaderIndices[j]); }
    // The boss's enemy index, or -1 when the stage has none (it never clears).
    int32_t Boss() const { return EnemyAt(bossIndex); }
    // The schedule tick at which the boss enters; the largest tick when the
    // stage has no boss, so that no boss warning is ever due.
    int32_t BossEntryTick() const {
        const int32_t boss = Boss();
        return boss >= 0 ? entryTicks[static_cast<size_t>(boss)] : INT32_MAX;
    }

    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    int32_t enemyCount = 0;
    int32_t background = 0;  // animation of the sprite object "BG"
    int32_t bossIndex = -1;
    int32_t checkpointCursor = 0;  // position in the checkpoint list
    std::vector<int32_t> leaderIndices;
    std::vector<int32_t> checkpoints;
    std::vector<int32_t> templateIndices;
    std::vector<int32_t> entryTicks;
    std::vector<float> startX;
};

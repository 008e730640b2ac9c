// ScoreRules: the scoring a game is played under, chosen when the game
// starts and kept until it ends. Classic is the game's original scoring
// (an enemy's own points, item points, the stage bonus); arcade adds the
// chain multiplier (Chain.h) and grazing (Graze.h) on top of it.
#pragma once

#include <cstdint>

enum class ScoreRules : int32_t {
    Classic = 0,
    Arcade = 1,
};

// Points for one graze under the arcade rules; not multiplied by the chain.
constexpr int32_t kGrazePoints = 20;

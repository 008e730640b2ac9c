// The game context as the front-end screens reach it: through the owner
// link of their state, which is the GameContext that registered them; and
// the front-end animations in its sprites.
#pragma once

#include "context/GameContext.h"
#include "screens/Menu.h"
#include "state/State.h"

// Null until the screen is registered.
inline GameContext* GameOf(const State& screen) {
    return static_cast<GameContext*>(screen.owner);
}

// Animation `index` of the front-end collection entry; null when the entry
// or the animation is missing.
SpriteAnimation* FrontAnimation(GameContext& game, int index);

// A menu look from eight front-end animations in a row, from `first` on:
// background, opening normal, opening selected, open normal, open
// selected, closing normal, closing selected, cursor. Missing ones are null.
MenuLook FrontMenuLook(GameContext& game, int first);

// The collection entry that holds every front-end animation.
constexpr int kFrontEndObject = 30;

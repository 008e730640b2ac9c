// The front-end animations in the game context's sprites, one by one and
// as menu looks.
#pragma once

#include "screens/Menu.h"

class GameContext;
class SoundPlayer;
class SpriteAnimation;

// Animation `index` of the front-end collection entry; null when the entry
// or the animation is missing.
SpriteAnimation* FrontAnimation(GameContext& game, int index);

// A menu look from eight front-end animations in a row, from `first` on:
// background, opening normal, opening selected, open normal, open
// selected, closing normal, closing selected, cursor. Missing ones are null.
MenuLook FrontMenuLook(GameContext& game, int first);
// Gives the look the menu sounds of the context, or none while sound is
// switched off.
void SetMenuSounds(GameContext& game, MenuLook* look);
// The sound of a step through a menu or list; null while sound is off.
SoundPlayer* MenuMoveSound(GameContext& game);

// The collection entry that holds every front-end animation.
constexpr int kFrontEndObject = 30;

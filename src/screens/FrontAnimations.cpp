// Looking up the front-end animations in the game's sprite collection,
// one by one and as menu looks.
#include "screens/FrontAnimations.h"

#include "context/GameContext.h"
#include "sprite/SpriteObj.h"

// Finds front-end animations by their index in one collection entry and bundles eight in a row,
// with the menu sounds, into a MenuLook. The sound pointers lead into the context's own array, so
// the look owns none of them.
SpriteAnimation* FrontAnimation(GameContext& game, int index) {
    SpriteObj* object = game.sprites.GetObject(kFrontEndObject);
    return object != nullptr ? object->GetAnimation(index) : nullptr;
}

// With first = 46 the look takes animations 46 to 53, so the stored order must match these
// offsets.
MenuLook FrontMenuLook(GameContext& game, int first) {
    MenuLook look;
    look.background = FrontAnimation(game, first);
    look.openingNormal = FrontAnimation(game, first + 1);
    look.openingSelected = FrontAnimation(game, first + 2);
    look.openNormal = FrontAnimation(game, first + 3);
    look.openSelected = FrontAnimation(game, first + 4);
    look.closingNormal = FrontAnimation(game, first + 5);
    look.closingSelected = FrontAnimation(game, first + 6);
    look.cursor = FrontAnimation(game, first + 7);
    SetMenuSounds(game, &look);
    return look;
}

// The switch is read at the time of the call; a look made earlier keeps its sounds until this is
// called again.
void SetMenuSounds(GameContext& game, MenuLook* look) {
    look->moveSound = MenuMoveSound(game);
    look->confirmSound = game.soundEnabled == 1 ? &game.sounds[SoundConfirm] : nullptr;
}

SoundPlayer* MenuMoveSound(GameContext& game) {
    return game.soundEnabled == 1 ? &game.sounds[SoundMenuMove] : nullptr;
}

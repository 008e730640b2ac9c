// Looking up the front-end animations in the game's sprite collection.
#include "screens/ScreenContext.h"

#include "sprite/SpriteObj.h"

SpriteAnimation* FrontAnimation(GameContext& game, int index) {
    SpriteObj* object = game.sprites.GetObject(kFrontEndObject);
    return object != nullptr ? object->GetAnimation(index) : nullptr;
}

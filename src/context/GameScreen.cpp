// GameScreen: forgetting the context on reset.
#include "context/GameScreen.h"

bool GameScreen::Reset() {
    gameContext = nullptr;
    return State::Reset();
}

// GameContext: registering the game's screens, each linked to the context,
// and the frames they lay out in.
#include "context/GameContext.h"

#include "context/GameScreen.h"

bool GameContext::AddState(GameScreen* screen) {
    if (!StateManager::AddState(screen)) {
        return false;
    }
    screen->gameContext = this;
    return true;
}

bool RegisterScreen(GameContext& context, GameScreen* screen, const char* name) {
    if (screen != nullptr) {
        screen->SetName(name);
    }
    return context.AddState(screen);
}

void SetScreenFrames(GameContext& game) {
    game.maxNameLength = 18;
    game.aboutRect = Rect(15, 62, 200, 256);
    game.helpRect = Rect(15, 62, 210, 256);
    game.highScoreRect = Rect(15, 62, 200, 256);
    game.nameFieldRect = Rect(15, 61, 210, 80);
    game.keyboardRect = Rect(9, 85, 230, 256);
}

// GameScreen: a screen of the game, that is a state that reaches the game's
// shared data through a typed link to the GameContext it is registered
// with. Every screen the game registers derives from it.
#pragma once

#include "context/GameContext.h"
#include "state/State.h"

class GameScreen : public State {
public:
    // Forgets the context along with the owner.
    bool Reset() override;
    // The window has lost the focus: no frame runs until it returns, and
    // the picture drawn right after this call stays on the screen. The held
    // flags are still those of the keys held; they are cleared, with no
    // release, right after. The gameplay screen pauses under its quit menu;
    // others do nothing.
    virtual void FocusLost() {}

    // The context the screen is registered with (GameContext::AddState);
    // not owned. Set before the manager runs any operation of the screen,
    // so Enter, Leave, Update and Render may use it freely; nothing else may
    // call it before the screen is registered.
    GameContext& Game() const { return *gameContext; }

private:
    friend class GameContext;

    GameContext* gameContext = nullptr;
};

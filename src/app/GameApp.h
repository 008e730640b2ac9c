// GameApp: the application object of the game. Creates the GameContext,
// registers the screens and loads the sounds.
#pragma once

#include "app/GapiApp.h"

class GameContext;
class State;

class GameApp : public GapiApp {
public:
    GameApp() = default;
    // Stops the menu music and destroys the context before the base
    // destructor closes input.
    ~GameApp() override;

    // Creates a GameContext, then the base Init.
    bool Init() override;
    // Registers the game's screens under their names, chooses "STD_LOAD"
    // as the start screen and fills the shared texts and rectangles.
    bool CreateStates() override;
    // Marks the menu music as due and loads the seven sounds.
    bool LoadSounds() override;

    // The context as the game's; null until Init.
    GameContext* Game() const;
};

// Names the screen and registers it with the context. A screen that could
// not be allocated (null) is simply not registered. False when it was not
// registered.
bool RegisterScreen(GameContext& context, State* screen, const char* name);

// The longest player name and the frames the front-end screens lay out in:
// the About, Help and high-score texts, the name field and the keyboard.
void SetScreenFrames(GameContext& game);

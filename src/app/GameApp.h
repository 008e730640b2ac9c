// GameApp: the application object of the game. Creates the GameContext,
// registers the screens and loads the sounds.
#pragma once

#include "app/GapiApp.h"

class GameContext;
class GameplayState;

class GameApp : public GapiApp {
public:
    GameApp() = default;
    // Stops the menu music and destroys the context before the base
    // destructor closes input.
    ~GameApp() override;

    // Creates a GameContext, then the base Init.
    bool Init() override;
    // Registers the game's screens under their names, chooses kScreenLoad
    // as the start screen and fills the shared texts and rectangles.
    bool CreateStates() override;
    // Marks the menu music as due and loads the seven sounds at the
    // volumes of the settings.
    bool LoadSounds() override;
    // Reads the settings file into the context and shows the window as it
    // asks (fullscreen, window scale). Without a file the defaults stay.
    bool LoadSettings();
    // Mutes the music while the window is not active, and tells the
    // current screen when it goes (see GameScreen::FocusLost).
    void FocusChanged(bool active) override;

    // The context as the game's; null until Init.
    GameContext* Game() const;
    // The gameplay screen registered by CreateStates (owned by the
    // context); null before, or when it could not be made.
    GameplayState* Gameplay() const { return gameplay; }

private:
    GameplayState* gameplay = nullptr;
};

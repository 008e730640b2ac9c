// AppContext: the framework part of the object every screen reaches
// through its owner link. It is the state manager, and it holds the
// display, the input flags, the fonts, the sprites and their bitmap cache.
#pragma once

#include "app/InputState.h"
#include "gfx/Gf2D.h"
#include "state/StateManager.h"
#include "util/String.h"

class AppContext : public StateManager {
public:
    AppContext() = default;
    ~AppContext() override = default;

    // Clears every input flag when the current screen has asked for a
    // change (so the new screen starts with no key or stylus seen), then
    // runs the state manager.
    bool Update(float dt, int paused) override;
    // Draws the current screen into the cleared back buffer and presents
    // it. Draws nothing, and keeps the previous picture, while there is no
    // screen or a change of screen is pending.
    bool Render() override;

    // True when there is a current state and it has asked for a change.
    bool ChangePending() const;

    // The back buffer and its presentation; created by the application
    // object when it opens the display.
    Gf2D display;
    InputState input;
    // Full path of the sprite collection file; empty until the screens are
    // created.
    String spritePath;
    // 1 = sound on, 0 = off.
    int soundEnabled = 1;
};

// TitleScreen (kScreenTitle): plays the title animation once, then hands
// over to the main menu; a Start-key release or a stylus touch skips it.
#pragma once

#include "context/GameScreen.h"

class SpriteAnimation;

class TitleScreen : public GameScreen {
public:
    static constexpr int kTitleAnimation = 2;

    TitleScreen() = default;

    bool Enter() override;
    bool Update(float dt, int paused) override;
    bool Render() override;

    // Not owned; null when the collection lacks it (the title then ends at
    // once).
    SpriteAnimation* title = nullptr;
};

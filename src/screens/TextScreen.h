// TextScreen: the Help ("STD_HELP") and About ("STD_ABOUT") screens, one
// design with two styles. A long text from the context is laid out once
// on entry (wrapped, then justified or centred), rendered outlined and
// scrolled inside its frame over an animated background; a three-item
// menu steps it up or down or goes back to the main menu.
#pragma once

#include "app/GameContext.h"
#include "gfx/Surface.h"
#include "screens/Menu.h"
#include "screens/ScrollingText.h"
#include "state/State.h"

class SpriteAnimation;

struct TextScreenStyle {
    String GameContext::*text;
    Rect GameContext::*frame;
    int justify;  // 1: Justify after wrapping; 0: Centre
    int backgroundAnimation;
    // The menu's eight animations are this index and the seven after it:
    // background, opening normal, opening selected, open normal, open
    // selected, closing normal, closing selected, cursor.
    int firstMenuAnimation;
    float marginTop;     // kept between the frame's top and the text when stepping up
    float marginBottom;  // kept between the text and the frame's bottom when stepping down
};

extern const TextScreenStyle kHelpStyle;
extern const TextScreenStyle kAboutStyle;

class TextScreen : public State {
public:
    // Menu items.
    enum Item { ItemUp = 0, ItemDown = 1, ItemBack = 2 };

    explicit TextScreen(const TextScreenStyle& screenStyle) : style(screenStyle) {}

    bool Enter() override;
    bool Leave() override;
    bool Update(float dt, int paused) override;
    bool Render() override;

    const TextScreenStyle& style;
    String text;  // the laid-out text
    float x = 0.0f;
    TextScroll scroll;
    Surface textSurface;
    Menu menu;
    int textWidth = 0;
    int textHeight = 0;
    SpriteAnimation* background = nullptr;  // not owned
};

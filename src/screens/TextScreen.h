// TextScreen: the Help (kScreenHelp) and About (kScreenAbout) screens, one
// design with two styles. A long text from the context is laid out once
// on entry (wrapped, then justified or centred), rendered outlined and
// scrolled inside its frame over an animated background; a three-item
// menu steps it up or down or goes back to the main menu.
#pragma once

#include "context/GameContext.h"
#include "screens/TextPanelScreen.h"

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

class TextScreen : public TextPanelScreen {
public:
    explicit TextScreen(const TextScreenStyle& screenStyle) : style(screenStyle) {}

    bool Enter() override;
    bool Leave() override;
    bool Update(float dt, int paused) override;

    const TextScreenStyle& style;
};

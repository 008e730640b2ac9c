// TextScreen: the Help (kScreenHelp) and About (kScreenAbout) screens, one
// design with two styles. A long text from the context is laid out once
// on entry (wrapped, then justified or centred), rendered outlined and
// scrolled inside its frame over an animated background; a three-item
// menu steps it up or down or goes back to the main menu. Help opens with
// its first lines, the controls, in view.
#pragma once

#include "context/GameContext.h"
#include "screens/TextPanelScreen.h"

// How a text screen lays out its lines after wrapping them.
enum TextLayout : int {
    TextCentred = 0,
    TextJustified = 1,
    TextLeft = 2,  // as wrapped
};

struct TextScreenStyle {
    String GameContext::*text;
    Rect GameContext::*frame;
    int layout;  // a TextLayout
    int backgroundAnimation;
    // The menu's eight animations are this index and the seven after it:
    // background, opening normal, opening selected, open normal, open
    // selected, closing normal, closing selected, cursor.
    int firstMenuAnimation;
    float marginTop;     // kept between the frame's top and the text when stepping up
    float marginBottom;  // kept between the text and the frame's bottom when stepping down
    // 1: the text opens at the frame's top, its first lines in view; 0: it
    // rises into the frame from below.
    int startAtTop;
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

// The Help and About screens: their two styles and the layout of their
// text on entry.
#include "screens/TextScreen.h"

#include "font/BitmapFont.h"
#include "screens/FrontAnimations.h"

// Help opens on its controls, a list best left as it is wrapped.
const TextScreenStyle kHelpStyle = {
    &GameContext::helpText, &GameContext::helpRect, TextLeft, 34, 35, 30.0f, 20.0f, 1,
};
const TextScreenStyle kAboutStyle = {
    &GameContext::aboutText, &GameContext::aboutRect, TextCentred, 25, 26, 0.0f, 0.0f, 0,
};

// Where the text's top starts when it opens at the frame's top.
constexpr float kTopInset = 2.0f;

bool TextScreen::Enter() {
    GameContext& game = Game();
    const Rect& frame = game.*style.frame;
    const int width = frame.Right() - frame.Left();
    const String wrapped = game.font.Wrap(game.*style.text, width);
    // The text starts at its frame's top, or just below the frame.
    const float y = style.startAtTop ? static_cast<float>(frame.Top()) + kTopInset
                                     : static_cast<float>(frame.Bottom());
    String laidOut = wrapped;
    if (style.layout == TextJustified) {
        laidOut = game.font.Justify(wrapped, width);
    } else if (style.layout == TextCentred) {
        laidOut = game.font.Centre(wrapped, width);
    }
    Show(game, laidOut, static_cast<float>(frame.Left()), y, style.backgroundAnimation,
         style.firstMenuAnimation);
    return true;
}

bool TextScreen::Leave() {
    textSurface.Release();
    return true;
}

bool TextScreen::Update(float dt, int /*paused*/) {
    return UpdatePanel(dt, Game().*style.frame, style.marginTop, style.marginBottom);
}

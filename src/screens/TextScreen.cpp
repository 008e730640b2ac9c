// The Help and About screens: their two styles and the layout of their
// text on entry.
#include "screens/TextScreen.h"

#include "font/BitmapFont.h"
#include "screens/FrontAnimations.h"

const TextScreenStyle kHelpStyle = {
    &GameContext::helpText, &GameContext::helpRect, 1, 34, 35, 30.0f, 20.0f,
};
const TextScreenStyle kAboutStyle = {
    &GameContext::aboutText, &GameContext::aboutRect, 0, 25, 26, 0.0f, 0.0f,
};

bool TextScreen::Enter() {
    GameContext& game = Game();
    const Rect& frame = game.*style.frame;
    const int width = frame.Right() - frame.Left();
    const String wrapped = game.font.Wrap(game.*style.text, width);
    // The text starts just below its frame.
    Show(game, style.justify ? game.font.Justify(wrapped, width) : game.font.Centre(wrapped, width),
         static_cast<float>(frame.Left()), static_cast<float>(frame.Bottom()),
         style.backgroundAnimation, style.firstMenuAnimation);
    return true;
}

bool TextScreen::Leave() {
    textSurface.Release();
    return true;
}

bool TextScreen::Update(float dt, int /*paused*/) {
    return UpdatePanel(dt, Game().*style.frame, style.marginTop, style.marginBottom);
}

// The Help and About screens: layout and rendering on entry, the drift and
// the steps, and the return to the main menu.
#include "screens/TextScreen.h"

#include "font/BitmapFont.h"
#include "screens/ScreenContext.h"
#include "screens/ScreenInput.h"
#include "sprite/SpriteAnimation.h"

const TextScreenStyle kHelpStyle = {
    &GameContext::helpText, &GameContext::helpRect, 1, 34, 35, 30.0f, 20.0f,
};
const TextScreenStyle kAboutStyle = {
    &GameContext::aboutText, &GameContext::aboutRect, 0, 25, 26, 0.0f, 0.0f,
};

bool TextScreen::Enter() {
    GameContext& game = *GameOf(*this);
    const Rect& frame = game.*style.frame;
    const int width = frame.Right() - frame.Left();
    text = game.font.Wrap(game.*style.text, width);
    text = style.justify ? game.font.Justify(text, width) : game.font.Centre(text, width);
    x = static_cast<float>(frame.Left());
    textWidth = game.font.TextWidth(text);
    textHeight = game.font.TextHeight(text);
    // The text starts just below its frame.
    scroll.Start(static_cast<float>(frame.Bottom()), textHeight);
    RenderOutlinedText(&textSurface, game.font, game.fontBlack, text);
    background = FrontAnimation(game, style.backgroundAnimation);

    menu.Setup(ItemBack, FrontMenuLook(game, style.firstMenuAnimation), Vec2(30.0f, 500.0f), 0,
               AlignLeft | AlignTop);
    menu.Open();
    return true;
}

bool TextScreen::Leave() {
    textSurface.Release();
    return true;
}

bool TextScreen::Update(float dt, int /*paused*/) {
    GameContext& game = *GameOf(*this);
    const Rect& frame = game.*style.frame;
    if (!menu.Update(dt, TakeMenuInput(game.input))) {
        return false;
    }
    scroll.Drift(dt, frame);
    if (menu.confirmed) {
        switch (menu.selection) {
            case ItemUp:
                scroll.StepUp(frame, style.marginTop);
                break;
            case ItemDown:
                scroll.StepDown(frame, style.marginBottom);
                break;
            case ItemBack:
                menu.StartClosing();
                break;
            default:
                break;
        }
    }
    if (menu.state == MenuClosed) {
        SetNextState("STD_MAINMENU");
    }
    scroll.Follow(dt);
    return true;
}

bool TextScreen::Render() {
    GameContext& game = *GameOf(*this);
    if (background != nullptr) {
        background->Draw(game.display, Vec2(0.0f, 0.0f), game.activeTime);
    }
    if (textSurface.Pixels() != nullptr) {
        game.display.Draw(textSurface, static_cast<int>(x), static_cast<int>(scroll.y), 1,
                          kTextSurfaceKey, 0, 0.0f);
    }
    // The menu's background frames the text and hides what lies outside.
    menu.Draw(&game.display);
    return true;
}

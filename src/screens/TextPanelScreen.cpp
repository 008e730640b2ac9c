// The scrolling text panel: showing the text, the drift and the steps
// driven by the menu, and drawing.
#include "screens/TextPanelScreen.h"

#include "context/ScreenNames.h"
#include "font/BitmapFont.h"
#include "screens/FrontAnimations.h"
#include "screens/ScreenInput.h"
#include "sprite/SpriteAnimation.h"

// Show measures a text, starts the scroll from its height and renders it to a surface, so a frame
// only has to copy that surface at scroll.y. UpdatePanel then passes input to the menu and turns
// its confirmed items into scroll steps or into closing. It needs the menu and scroll that Show
// sets up.
void TextPanelScreen::Show(GameContext& game, const String& laidOut, float x, float y,
                           int backgroundAnimation, int firstMenuAnimation) {
    text = laidOut;
    textX = x;
    textWidth = game.font.TextWidth(text);
    textHeight = game.font.TextHeight(text);
    scroll.Start(y, textHeight);
    RenderOutlinedText(&textSurface, game.font, game.fontBlack, text);
    background = FrontAnimation(game, backgroundAnimation);
    menu.Setup(ItemBack, FrontMenuLook(game, firstMenuAnimation), Vec2(30.0f, 500.0f), 0,
               AlignLeft | AlignTop);
    menu.Open();
}

bool TextPanelScreen::UpdatePanel(float dt, const Rect& frame, float marginTop,
                                  float marginBottom) {
    GameContext& game = Game();
    if (!menu.Update(dt, TakeMenuInput(game.input))) {
        return false;
    }
    scroll.Drift(dt, frame);
    if (menu.confirmed) {
        switch (menu.selection) {
            case ItemUp:
                scroll.StepUp(frame, marginTop);
                break;
            case ItemDown:
                scroll.StepDown(frame, marginBottom);
                break;
            case ItemBack:
                // Only starts the closing; the state test below changes screens once the menu
                // reports that it is closed.
                menu.StartClosing();
                break;
            default:
                break;
        }
    }
    if (menu.state == MenuClosed) {
        SetNextState(kScreenMainMenu);
    }
    // Comes after the drift and the steps, so a step taken in this frame is already followed in
    // it.
    scroll.Follow(dt);
    return true;
}

bool TextPanelScreen::Render() {
    GameContext& game = Game();
    if (background != nullptr) {
        background->Draw(game.display, Vec2(0.0f, 0.0f), game.activeTime);
    }
    // Without pixels, as before the text is rendered, the background and menu are still drawn.
    if (textSurface.Pixels() != nullptr) {
        game.display.Draw(textSurface, static_cast<int>(textX), static_cast<int>(scroll.y), 1,
                          kTextSurfaceKey, 0, 0.0f);
    }
    menu.Draw(&game.display);
    return true;
}

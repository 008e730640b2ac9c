// The high-score screen: filing the hand-over from a game, the table text,
// its scrolling and the table file written on leaving.
#include "screens/HighScoreScreen.h"

#include "font/BitmapFont.h"
#include "screens/ScreenContext.h"
#include "screens/ScreenInput.h"
#include "sprite/SpriteAnimation.h"
#include "util/System.h"

namespace {

String TablePath() {
    return GetAppDir() + "Data\\Highscore.dat";
}

// Stepping up keeps the text's top this far below the frame's top.
constexpr float kMarginTop = 30.0f;

}  // namespace

bool HighScoreScreen::Enter() {
    GameContext& game = *GameOf(*this);
    table.Load(TablePath());
    if (table.Qualifies(game.score) && game.playerName.IsEmpty()) {
        // The name entry comes back here with the name set.
        SetNextState("STD_EDITNAME");
        return true;
    }
    if (!game.playerName.IsEmpty()) {
        table.Insert(game.score, game.playerName);
        game.playerName = "";
        game.score = 0;
    }

    const Rect& frame = game.highScoreRect;
    const int width = frame.Right() - frame.Left();
    text = game.font.Centre(game.font.Wrap(table.Text(), width), width);
    textX = static_cast<float>(frame.Left());
    scroll.Start(static_cast<float>(frame.Top() + frame.Top() / 2), game.font.TextHeight(text));
    textWidth = game.font.TextWidth(text);
    textHeight = game.font.TextHeight(text);
    RenderOutlinedText(&textSurface, game.font, game.fontBlack, text);
    background = FrontAnimation(game, 45);

    menu.Setup(ItemBack, FrontMenuLook(game, 46), Vec2(30.0f, 500.0f), 0, AlignLeft | AlignTop);
    menu.Open();
    return true;
}

bool HighScoreScreen::Leave() {
    table.Save(TablePath());
    return true;
}

bool HighScoreScreen::Update(float dt, int paused) {
    if (paused) {
        return true;
    }
    GameContext& game = *GameOf(*this);
    if (!menu.Update(dt, TakeMenuInput(game.input))) {
        return false;
    }
    const Rect& frame = game.highScoreRect;
    scroll.Drift(dt, frame);
    if (menu.confirmed) {
        switch (menu.selection) {
            case ItemUp:
                scroll.StepUp(frame, kMarginTop);
                break;
            case ItemDown:
                scroll.StepDown(frame, 0.0f);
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

bool HighScoreScreen::Render() {
    GameContext& game = *GameOf(*this);
    if (background != nullptr) {
        background->Draw(game.display, Vec2(0.0f, 0.0f), game.activeTime);
    }
    if (textSurface.Pixels() != nullptr) {
        game.display.Draw(textSurface, static_cast<int>(textX), static_cast<int>(scroll.y), 1,
                          kTextSurfaceKey, 0, 0.0f);
    }
    menu.Draw(&game.display);
    return true;
}

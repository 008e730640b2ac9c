// The high-score screen: filing the hand-over from a game, the table text,
// its scrolling and the table file written on leaving.
#include "screens/HighScoreScreen.h"

#include "context/ReplayFiles.h"
#include "context/ScreenNames.h"
#include "font/BitmapFont.h"
#include "screens/FrontAnimations.h"
#include "util/System.h"

namespace {

String TablePath() {
    return GetAppDir() + "Data\\Highscore.dat";
}

// Stepping up keeps the text's top this far below the frame's top.
constexpr float kMarginTop = 30.0f;
// Front-end animations: the background, and the first of the menu's eight.
constexpr int kBackgroundAnimation = 45;
constexpr int kFirstMenuAnimation = 46;

}  // namespace

bool HighScoreScreen::Enter() {
    GameContext& game = Game();
    table.Load(TablePath());
    if (table.Qualifies(game.score) && game.playerName.IsEmpty()) {
        // The name entry comes back here with the name set.
        SetNextState(kScreenEditName);
        return true;
    }
    if (!game.playerName.IsEmpty()) {
        table.Insert(game.score, game.playerName);
        // The game's replay is kept beside its entry.
        KeepLastReplay(game.playerName, game.score);
        game.playerName = "";
        game.score = 0;
    }

    const Rect& frame = game.highScoreRect;
    const int width = frame.Right() - frame.Left();
    Show(game, game.font.Centre(game.font.Wrap(table.Text(), width), width),
         static_cast<float>(frame.Left()), static_cast<float>(frame.Top() + frame.Top() / 2),
         kBackgroundAnimation, kFirstMenuAnimation);
    return true;
}

bool HighScoreScreen::Leave() {
    if (!table.Save(TablePath())) {
        Game().ReportSaveFailure("high scores");
    }
    return true;
}

bool HighScoreScreen::Update(float dt, int paused) {
    if (paused) {
        return true;
    }
    return UpdatePanel(dt, Game().highScoreRect, kMarginTop, 0.0f);
}

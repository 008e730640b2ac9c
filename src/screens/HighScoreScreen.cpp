// The high-score screen: filing the hand-over from a game, the table text,
// its scrolling and the table file written on leaving.
#include "screens/HighScoreScreen.h"

#include "context/ReplayFiles.h"
#include "context/ScreenNames.h"
#include "font/BitmapFont.h"
#include "screens/FrontAnimations.h"
#include "util/System.h"

namespace {}  // namespace

String HighScoreTablePath(bool classic) {
    // The original table holds the original rules' scores.
    return GetAppDir() + (classic ? "Data\\Highscore.dat" : "Data\\HighscoreArcade.dat");
}

namespace {

// Stepping up keeps the text's top this far below the frame's top.
constexpr float kMarginTop = 30.0f;
// Front-end animations: the background, and the first of the menu's eight.
constexpr int kBackgroundAnimation = 45;
constexpr int kFirstMenuAnimation = 46;

}  // namespace

bool HighScoreScreen::Enter() {
    GameContext& game = Game();
    // A score handed over goes to its rules' table; otherwise the table of
    // the rules the settings choose is shown.
    const bool handedOver = game.score > 0 || !game.playerName.IsEmpty();
    classic = handedOver ? game.scoreClassic : game.settings.classicScoring;
    game.NotePlayerFile(TableFile(), table.Load(HighScoreTablePath(classic)));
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
    }
    // Filed, or too low to be: the hand-over is done.
    game.score = 0;

    const Rect& frame = game.highScoreRect;
    const int width = frame.Right() - frame.Left();
    const String shown = String(classic ? "Classic rules" : "Arcade rules") + "\r\n" + table.Text();
    Show(game, game.font.Centre(game.font.Wrap(shown, width), width),
         static_cast<float>(frame.Left()), static_cast<float>(frame.Top() + frame.Top() / 2),
         kBackgroundAnimation, kFirstMenuAnimation);
    return true;
}

bool HighScoreScreen::Leave() {
    // A table that could not be read is the default one: saving it would
    // put it in place of the player's.
    const String path = HighScoreTablePath(classic);
    if (Game().playerFiles.MayReplace(TableFile(), path) && !table.Save(path)) {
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

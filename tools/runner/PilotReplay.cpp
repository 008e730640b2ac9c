// Recording the pilot's games: the gameplay screen alone in a context, the
// pilot's keys in the context's input before every frame.
#include "PilotReplay.h"

#include <memory>

#include "PilotKeys.h"
#include "context/GameContext.h"
#include "context/ScreenNames.h"
#include "game/GameplayState.h"
#include "game/ReplayFormat.h"
#include "util/System.h"

bool RecordPilotGame(const PilotGame& options, std::vector<uint8_t>* replay, std::string* error) {
    auto game = std::make_unique<GameContext>();
    // The screen is the context's once registered.
    auto* gameplay = new GameplayState();
    game->soundEnabled = 0;
    game->sprites.SetCache(&game->bitmaps);
    if (game->sprites.LoadFromFile(GetAppDir() + "Data\\Shooting.gan") == 0) {
        *error = "cannot load the sprite collection of the built Data";
        delete gameplay;
        return false;
    }
    if (!RegisterScreen(*game, gameplay, kScreenGameplay)) {
        *error = "cannot register the gameplay screen";
        return false;
    }
    game->SetStartState(kScreenGameplay);
    game->stage = options.stage;
    game->seed = options.seed;
    game->seedsDrawn = 0;
    PilotKeys pilot(PilotSkillLevel(options.skill));
    const float dt = static_cast<float>(kPilotFrameMs) / 1000.0f;
    // The first update enters the screen, which starts the game and its
    // recording; a game that leaves the screen (game over) ends the run,
    // the screen then being left (and its replay closed) on the way.
    bool playing = game->Update(dt, 0);
    for (int frame = 1; playing && frame < options.maxFrames; ++frame) {
        if (options.done && options.done(*gameplay)) {
            break;
        }
        pilot.Press(gameplay->world, &game->input);
        playing = game->Update(dt, 0) && game->current == gameplay;
    }
    if (!gameplay->Recording().Ended()) {
        gameplay->Leave();  // as when the program closes in the middle of the game
    }
    *replay = gameplay->Recording().Bytes();
    ReplayHeader header;
    std::string problem;
    if (!CheckReplay(replay->data(), replay->size(), &header, nullptr, nullptr, &problem)) {
        *error = "the pilot's replay is unsound: " + problem;
        return false;
    }
    return true;
}

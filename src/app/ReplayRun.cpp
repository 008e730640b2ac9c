// Reading a replay named on the command line, and playing one without a
// window to verify it.
#include "app/ReplayRun.h"

#include <cstdio>
#include <memory>
#include <new>

#include "app/Folders.h"
#include "context/GameContext.h"
#include "context/ScreenNames.h"
#include "game/GameplayState.h"
#include "game/ReplayFile.h"
#include "game/ReplayFormat.h"
#include "platform/Platform.h"
#include "util/Stream.h"
#include "util/System.h"

namespace {

// The command line names the file as the system does; the game's files
// take "\" between folders.
String GamePathOf(const std::string& nativePath) {
    std::string path = platform::AbsolutePath(nativePath);
    // When no absolute path can be had, the path is used as it was given.
    if (path.empty()) {
        path = nativePath;
    }
    // For example, "/home/run" becomes "\home\run".
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return String(path.c_str());
}

}  // namespace

bool ReadReplayFile(const std::string& nativePath, std::vector<uint8_t>* bytes,
                    std::string* problem) {
    // The String argument selects the overload for game paths, so this does not call itself.
    return ReadReplayFile(GamePathOf(nativePath), bytes, problem);
}

ReplayResult PlayReplayWithoutWindow(std::vector<uint8_t> bytes,
                                     std::vector<uint8_t>* finalSnapshot) {
    std::unique_ptr<GameContext> game(new (std::nothrow) GameContext());
    GameplayState* gameplay = new (std::nothrow) GameplayState();
    if (!game || gameplay == nullptr) {
        // Until it is registered, the state belongs to nobody and has to be deleted by hand.
        // Either allocation may have failed, and deleting null does nothing.
        delete gameplay;
        ReplayResult result;
        result.outcome = ReplayOutcome::Damaged;
        result.error = "not enough memory to play the replay";
        return result;
    }
    // No window and no sound: the play does not depend on either.
    game->soundEnabled = 0;
    // The collection gets its bitmap cache before the load, because loading is what fetches the
    // pictures' bitmaps.
    game->sprites.SetCache(&game->bitmaps);
    game->sprites.LoadFromFile(GetAppDir() + "Data\\Shooting.gan");
    // From here the context owns the state and destroys it along with itself, so there is no
    // delete further down.
    RegisterScreen(*game, gameplay, kScreenGameplay);
    game->SetStartState(kScreenGameplay);
    // Has to come before the loop, which runs only while the outcome is Playing.
    gameplay->PlayReplay(std::move(bytes), ReplayMode::Verify);
    // Each update plays one recorded frame or ends the playback, and a
    // replay holds at most kReplayMaxFrames frames.
    while (gameplay->PlaybackResult().outcome == ReplayOutcome::Playing && game->Update(0.0f, 0)) {
    }
    // Taken while the context is alive, since the world is part of the state that goes with it.
    // The result is likewise returned by value.
    if (finalSnapshot != nullptr) {
        MemoryOutStream out;
        gameplay->world.SaveSnapshot(out);
        *finalSnapshot = out.Bytes();
    }
    return gameplay->PlaybackResult();
}

int VerifyReplay(const LaunchOptions& options) {
    std::string problem;
    // The folders come first because the play loads its sprites from below the application folder.
    // A failure here returns 1, which keeps missing content apart from a damaged replay (2) and a
    // desync (3).
    if (!SetUpFolders(FolderRequest{options.dataFolder, options.userFolder}, &problem)) {
        std::fprintf(stderr, "zarnoth: %s\n", problem.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes;
    if (!ReadReplayFile(options.replayFile, &bytes, &problem)) {
        std::fprintf(stderr, "zarnoth: %s\n", problem.c_str());
        return kReplayExitDamaged;
    }
    const ReplayResult result = PlayReplayWithoutWindow(std::move(bytes), nullptr);
    switch (result.outcome) {
        case ReplayOutcome::Finished:
            std::printf("replay %s: %u frames, score %d: every check matched\n",
                        options.replayFile.c_str(), static_cast<unsigned>(result.frame),
                        static_cast<int>(result.score));
            return kReplayExitMatched;
        case ReplayOutcome::Desync:
            std::printf("replay %s: out of step at frame %u, score %d there\n",
                        options.replayFile.c_str(), static_cast<unsigned>(result.frame),
                        static_cast<int>(result.score));
            std::fprintf(stderr, "zarnoth: the replay leaves its recording at frame %u\n",
                         static_cast<unsigned>(result.frame));
            return kReplayExitDesync;
        // Also reached with the outcome still Playing, when an update returned false before the
        // replay ended; that counts as damaged too.
        default:
            std::printf("replay %s: damaged after %u frames, score %d\n",
                        options.replayFile.c_str(), static_cast<unsigned>(result.frame),
                        static_cast<int>(result.score));
            std::fprintf(stderr, "zarnoth: the replay is damaged: %s\n", result.error.c_str());
            return kReplayExitDamaged;
    }
}

// Cost of one frame of play: the whole program on the headless machine
// (main-loop pass, world update, playfield and heads-up display drawn into
// the back buffer and presented), in a busy stretch of a stage: the given
// number of enemies wandering the screen and firing, the player's spread
// gun firing into them (hits keep the twenty explosions busy), five items
// bouncing around. Also the same frames with sound off, and the update and
// the render alone; the update with and without the game's recording, and
// the recording point alone.
//
// The counter "objects" is the average number of things drawn per frame
// (enemies, bullets, explosions, items and the player); "audio_us" the part
// of a frame spent by the headless machine playing 16 ms on its virtual
// sound device, in step with the sound callbacks (the SDL device plays on a
// thread of its own, so the real program does not wait for it). The Data is the
// built game's, completed with stand-in sprites where it has no gameplay
// sprites yet; the stage file is the benchmark's own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Program.h"
#include "context/GameContext.h"
#include "context/ScreenNames.h"
#include "game/GameplayState.h"
#include "game/StageWriter.h"
#include "kit/GameFolder.h"
#include "kit/PlayStandIns.h"
#include "kit/Scratch.h"
#include "platform/headless/Headless.h"
#include "util/Stream.h"
#include "util/System.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kFrameMs = 16;

// Enemies that never die and never leave: random waypoints on the upper
// part of the screen, shooting in bursts.
StageFileDesc BusyStage(int enemies) {
    EnemyTemplateDesc hoverer;
    hoverer.spriteIndex = 1;
    hoverer.movementPattern = 7;
    hoverer.hitPoints = 1000000000;
    hoverer.ySpeed = 0.2f;
    hoverer.xSpeed = 0.2f;
    hoverer.weaponType = 8;
    hoverer.fireInterval = 0.25f;
    hoverer.bulletLimit = 6;
    TemplateSlotDesc slot;
    slot.enemy = hoverer;
    StageDesc stage;
    for (int i = 0; i < enemies; ++i) {
        stage.templateIndices.push_back(0);
        stage.entryTicks.push_back(0);
        stage.startX.push_back(0.05f + 0.9f * static_cast<float>(i % 16) / 16.0f);
        stage.leaderIndices.push_back(-1);
    }
    stage.enemyCount = enemies;
    stage.bossIndex = enemies > 0 ? 0 : -1;
    StageFileDesc file;
    file.templates = {slot};
    file.stages = {stage};
    return file;
}

// One booted program in the middle of a busy stage.
class BusyGame {
public:
    // With sound off the world plays no effects and the screen no music, so
    // the difference to a game with sound is the sound layer's share.
    // Without record, the game is not recorded (the journal's share).
    bool Boot(int enemies, bool sound, bool record = true) {
        Shut();
        std::string error;
        if (!folder.Make({.name = "bench_gameplay"}) ||
            !kit::SetUpGameFolder(folder.Path(), {.copyData = fs::path(ZARNOTH_GAME_DIR) / "Data"},
                                  &error)) {
            return false;
        }
        const String data = GetAppDir() + "Data\\";
        bool added = false;
        if (!standin::AddSprites(data, &added) ||
            !WriteStageFile(data + "Game.stg", BusyStage(enemies))) {
            return false;
        }
        program = std::make_unique<Program>();
        if (!program->Start() || !RunUntilScreen(kScreenTitle, 2000)) {
            return false;
        }
        // Straight into a game, as the level selection would start it.
        GameContext& context = *program->Context();
        context.soundEnabled = sound ? 1 : 0;
        context.stage = 1;
        static_cast<GameplayState*>(context.FindState(kScreenGameplay))->recordGames = record;
        context.current->SetNextState(kScreenGameplay);
        if (!RunUntilScreen(kScreenGameplay, 10)) {
            return false;
        }
        screen = static_cast<GameplayState*>(context.current);
        // The intro and the ship's entry, then automatic fire with the
        // widest gun; five seconds for the screen to fill up.
        Frames(200);
        platform::headless::PressKey(platform::VkReturn);
        platform::headless::PressKey(platform::VkDigit0 + 1);
        Frames(300);
        return screen->world.phase == kPhasePlay;
    }

    void Shut() {
        if (program) {
            program->Finish();
            program.reset();
            platform::headless::Reset();
        }
        folder.Remove();
    }

    ~BusyGame() { Shut(); }

    // One main-loop frame, as the real program runs it.
    void Frame() {
        const auto start = std::chrono::steady_clock::now();
        platform::headless::AdvanceClock(kFrameMs);
        audioSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const int before = program->FramesRun();
        while (program->FramesRun() == before && program->Pass()) {
        }
        KeepBusy();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }

    // The player cannot be worn down, and items picked up come back.
    void KeepBusy() {
        World& world = screen->world;
        world.player.hitPoints = 100;
        for (int i = 0; i < kItemCount; ++i) {
            Item& item = world.items[i];
            if (item.active == 0) {
                item.active = 1;
                item.x = 0.1f + 0.18f * static_cast<float>(i);
                item.y = 0.3f;
                item.up = i % 2;
                item.down = 1 - item.up;
                item.left = 1;
                item.right = 0;
                item.itemType = kItemSpeed;
            }
        }
    }

    int ObjectsOnScreen() const {
        const World& world = screen->world;
        int count = world.player.active;
        auto shots = [](const Ship& ship) {
            int live = 0;
            for (int slot = 0; slot < ship.BulletCount(); ++slot) {
                live += ship.BulletAt(slot).active != 0 ? 1 : 0;
            }
            return live;
        };
        count += shots(world.player);
        for (int j = 0; j < world.EnemyCount(); ++j) {
            count += world.Enemies()[j].active + shots(world.Enemies()[j]);
        }
        for (const Explosion& explosion : world.explosions) {
            count += explosion.active;
        }
        for (const Item& item : world.items) {
            count += item.active;
        }
        return count;
    }

    GameContext& Context() { return *program->Context(); }
    GameplayState* screen = nullptr;
    double audioSeconds = 0.0;  // in AdvanceClock, summed over Frame calls

private:
    bool RunUntilScreen(const char* name, int frames) {
        for (int i = 0; i < frames; ++i) {
            GameContext* context = program->Context();
            if (context != nullptr && context->current != nullptr &&
                context->current->name == name && context->current->nextState.IsEmpty()) {
                return true;
            }
            platform::headless::AdvanceClock(kFrameMs);
            const int before = program->FramesRun();
            while (program->FramesRun() == before) {
                if (!program->Pass()) {
                    return false;
                }
            }
        }
        return false;
    }

    kit::ScratchFolder folder;
    std::unique_ptr<Program> program;
};

// The one game (one program may run at a time), shut down by main before
// the headless machine's own statics go.
BusyGame theGame;
int bootedWith = -1;  // enemies, plus 1000 with sound off; -1 for none

BusyGame& Game(int enemies, bool sound = true, bool record = true) {
    const int key = enemies + (sound ? 0 : 1000) + (record ? 0 : 2000);
    if (bootedWith != key) {
        bootedWith = theGame.Boot(enemies, sound, record) ? key : -1;
    }
    return theGame;
}

void ReportObjects(benchmark::State& state, int64_t objects, int64_t frames) {
    state.counters["objects"] =
        benchmark::Counter(frames > 0 ? static_cast<double>(objects) / frames : 0.0);
}

// Runs frames for the benchmark's iterations.
void MeasureFrames(benchmark::State& state, BusyGame& game) {
    int64_t objects = 0;
    int64_t frames = 0;
    game.audioSeconds = 0.0;
    for (auto _ : state) {
        game.Frame();
        objects += game.ObjectsOnScreen();
        ++frames;
    }
    ReportObjects(state, objects, frames);
    state.counters["audio_us"] = benchmark::Counter(
        frames > 0 ? game.audioSeconds * 1e6 / static_cast<double>(frames) : 0.0);
}

void BM_GameplayFrame(benchmark::State& state) {
    BusyGame& game = Game(static_cast<int>(state.range(0)));
    if (game.screen == nullptr) {
        state.SkipWithError("the game did not start");
        return;
    }
    MeasureFrames(state, game);
}
BENCHMARK(BM_GameplayFrame)->Arg(0)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Arg(64);

// The same frames with sound off.
void BM_GameplayFrameSilent(benchmark::State& state) {
    BusyGame& game = Game(static_cast<int>(state.range(0)), false);
    if (game.screen == nullptr) {
        state.SkipWithError("the game did not start");
        return;
    }
    MeasureFrames(state, game);
}
BENCHMARK(BM_GameplayFrameSilent)->Arg(0)->Arg(32)->Arg(64);

void MeasureUpdates(benchmark::State& state, BusyGame& game) {
    if (game.screen == nullptr) {
        state.SkipWithError("the game did not start");
        return;
    }
    int64_t objects = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        game.Context().Update(kFrameMs * 0.001f, 0);
        game.KeepBusy();
        objects += game.ObjectsOnScreen();
        ++frames;
    }
    ReportObjects(state, objects, frames);
}

// The update as the game runs it: recorded into its replay.
void BM_GameplayUpdate(benchmark::State& state) {
    MeasureUpdates(state, Game(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_GameplayUpdate)->Arg(0)->Arg(16)->Arg(64);

// The same updates of a game that is not recorded: the difference to
// BM_GameplayUpdate is what recording costs a frame.
void BM_GameplayUpdateUnrecorded(benchmark::State& state) {
    MeasureUpdates(state, Game(static_cast<int>(state.range(0)), true, false));
}
BENCHMARK(BM_GameplayUpdateUnrecorded)->Arg(0)->Arg(16)->Arg(64);

// The recording point alone, in a game of 16 enemies: the frame's input
// taken into the replay (the keys change every few frames, as under a
// player's fingers) and a check record each second. The replay is begun
// again before it reaches its length limit.
void BM_GameplayRecordFrame(benchmark::State& state) {
    BusyGame& game = Game(16);
    if (game.screen == nullptr) {
        state.SkipWithError("the game did not start");
        return;
    }
    GameplayState& screen = *game.screen;
    InputState& input = game.Context().input;
    int64_t frames = 0;
    for (auto _ : state) {
        input.held[KeyLeft] = (frames / 7) % 2 == 0 ? 1 : 0;
        input.held[KeyC] = (frames / 23) % 2 == 0 ? 1 : 0;
        screen.RecordFrame(kFrameMs * 0.001f);
        if (++frames % 500000 == 0) {
            state.PauseTiming();
            screen.RestartRecording();
            state.ResumeTiming();
        }
    }
    input.held[KeyLeft] = 0;
    input.held[KeyC] = 0;
    MemoryOutStream saved;
    screen.SaveGame(saved);
    state.counters["saved_bytes"] = benchmark::Counter(static_cast<double>(saved.Bytes().size()));
    state.counters["replay_bytes_per_frame"] = benchmark::Counter(
        static_cast<double>(screen.Recording().Bytes().size()) /
        static_cast<double>(screen.Recording().Frames() > 0 ? screen.Recording().Frames() : 1));
}
BENCHMARK(BM_GameplayRecordFrame);

void BM_GameplayRender(benchmark::State& state) {
    BusyGame& game = Game(static_cast<int>(state.range(0)));
    if (game.screen == nullptr) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.Context().Render());
    }
    ReportObjects(state, game.ObjectsOnScreen(), 1);
}
BENCHMARK(BM_GameplayRender)->Arg(0)->Arg(16)->Arg(64);

// One frame drawn with what the screen shows of the play off (0: the
// original picture) and on (1: the boss bar, weapon, rules and chain, the
// pop-ups, the shake and the hit box dot with fire held), in one run so
// that the two can be compared as a ratio.
void BM_GameplayRenderFeedback(benchmark::State& state) {
    BusyGame& game = Game(64);
    if (game.screen == nullptr) {
        state.SkipWithError("the game did not start");
        return;
    }
    Settings& settings = game.Context().settings;
    const bool on = state.range(0) != 0;
    settings.hudDetails = on;
    settings.scorePopups = on;
    settings.screenShake = on;
    settings.hitBox = on;
    World& world = game.screen->world;
    game.Context().input.held[KeyC] = on ? 1 : 0;
    for (int i = 0; on && i < ScorePopups::kCount; ++i) {
        world.popups.Spawn(120 * (i + 1), static_cast<float>(20 + 12 * i), 100.0f);
    }
    world.shake.Kick(on ? ScreenShake::kBomb : 0.0f, 1000.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.Context().Render());
    }
    game.Context().input.held[KeyC] = 0;
    world.shake.Stop();
    world.popups.Clear();
    settings = Settings();
}
BENCHMARK(BM_GameplayRenderFeedback)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theGame.Shut();
    return 0;
}

// Fuzz target for the gameplay screen's record in the continue file (what
// follows the marker): any bytes must load or be refused with the screen's
// own fields left as they were; a loaded game must save bytes that load
// back to the same bytes, and must then play and draw without reading or
// writing out of bounds, driven by keys and the pen taken from the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "WorldFuzzData.h"
#include "context/GameContext.h"
#include "context/ScreenNames.h"
#include "game/GameplayState.h"
#include "platform/headless/Headless.h"
#include "util/Stream.h"

namespace {

// The screen, registered in the fuzz context that draws into a back buffer.
GameplayState& Screen() {
    static GameplayState* screen = [] {
        GameContext* context = worldfuzz::Context();
        context->display.backBuffer.Create(240, 320);
        context->display.backBuffer.CreateGC();
        auto* built = new GameplayState();
        RegisterScreen(*context, built, kScreenGameplay);
        return built;
    }();
    return *screen;
}

void Save(const GameplayState& screen, worldfuzz::Sink* out) {
    out->Clear();
    if (!screen.SaveGame(*out)) {
        std::abort();
    }
}

void Snapshot(const World& world, worldfuzz::Sink* out) {
    out->Clear();
    if (!world.SaveSnapshot(*out)) {
        std::abort();
    }
}

// The screen's own saved fields, to see that a refused record left them.
struct Fields {
    float barColour, energyBar, playTime, warningTime;
    int32_t paused;
    Camera camera;
};

Fields FieldsOf(const GameplayState& screen) {
    return {screen.barColour,   screen.energyBar, screen.playTime,
            screen.warningTime, screen.paused,    screen.camera};
}

bool Same(const Fields& a, const Fields& b) {
    return std::memcmp(&a, &b, sizeof(Fields)) == 0;
}

void NewGame(GameplayState& screen) {
    screen.world.LoadStage(worldfuzz::Sprites(), WorldSounds(), worldfuzz::SharedStages());
    screen.barColour = 0.0f;
    screen.energyBar = kFullEnergyBar;
    screen.playTime = 0.0f;
    screen.warningTime = 0.0f;
    screen.paused = 0;
    screen.camera = Camera();
    screen.stylusSteering = 0;
}

// Frames of play; each control byte becomes a key or pen event. The
// screen is drawn after the last frame only: a drawing fills the whole
// screen, which costs as much as many frames of play.
void Play(GameplayState& screen, const uint8_t* controls, size_t count) {
    constexpr int kFrames = 8;
    InputState& input = worldfuzz::Context()->input;
    static const int kKeys[] = {
        KeyUp, KeyDown, KeyLeft,   KeyRight,      KeyStart,      KeyA,          KeyB,
        KeyC,  KeyApp4, KeyDigit0, KeyDigit0 + 1, KeyDigit0 + 2, KeyDigit0 + 7, KeyDigit0 + 8};
    for (int frame = 0; frame < kFrames; ++frame) {
        const uint8_t c = count > 0 ? controls[static_cast<size_t>(frame) % count]
                                    : static_cast<uint8_t>(frame * 37);
        const int key = kKeys[c % 14];
        if ((c & 0x80) != 0) {
            input.held[key] = 1;
        } else {
            input.held[key] = 0;
            input.released[key] = 1;
        }
        if ((c & 0x60) == 0x60) {
            input.stylusDown = 1;
            input.stylusDownPos = Point(c % 240, (c * 7) % 320);
        } else if ((c & 0x60) == 0x40) {
            input.stylusMoved = 1;
            input.stylusMovePos = Point((c * 3) % 240, (c * 5) % 320);
        } else if ((c & 0x70) == 0x20) {
            input.stylusUp = 1;
        }
        screen.Update((c & 0x18) == 0x18 ? 0.1f : 1.0f / 60.0f, 0);
        if (frame == kFrames - 1) {
            screen.Render();
        }
        screen.SetNextState("");
    }
    input.ClearFlags();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No Log folder there: nothing is written anywhere.
    platform::headless::SetModuleFileName("/nonexistent-zarnoth-fuzz/zarnoth");
    // The seeds: the screen's record around each seed world, with the
    // screen's fields of a game some way in.
    worldfuzz::WriteSeedsIfAsked([] {
        std::vector<std::vector<uint8_t>> seeds;
        GameplayState& screen = Screen();
        worldfuzz::SeedWorlds([&](const World& world) {
            worldfuzz::Sink snapshot;
            Snapshot(world, &snapshot);
            NewGame(screen);
            MemoryInStream in(snapshot.Data(), snapshot.Size());
            if (!screen.world.LoadSnapshot(in)) {
                std::abort();
            }
            screen.world.RelinkAfterLoad();
            screen.barColour = 0.4f;
            screen.energyBar = 21.5f;
            screen.playTime = world.phaseClock;
            screen.warningTime = seeds.size() % 3 == 2 ? 1.5f : 0.0f;
            screen.paused = static_cast<int32_t>(seeds.size() % 2);
            worldfuzz::Sink out;
            Save(screen, &out);
            seeds.emplace_back(out.Data(), out.Data() + out.Size());
        });
        return seeds;
    });
    return 0;
}

namespace {

// The screen of a new game; `started` holds its world.
void StartOver(GameplayState& screen, worldfuzz::Sink* started) {
    NewGame(screen);
    Snapshot(screen.world, started);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameplayState& screen = Screen();
    // Every input meets a new game. A refused record that left the world
    // as it was needs no other; otherwise the next one is started before
    // the run ends, so that a run frees what it took (a run that does not
    // is run again to look for leaks).
    static worldfuzz::Sink started, first, again;
    if (started.Size() == 0) {
        StartOver(screen, &started);
    }
    const Fields before = FieldsOf(screen);

    MemoryInStream in(data, size);
    if (!screen.LoadGame(in)) {
        if (!Same(FieldsOf(screen), before)) {
            std::abort();
        }
        // The record may hold a world that loads before the camera fails.
        Snapshot(screen.world, &again);
        if (!again.Same(started)) {
            StartOver(screen, &started);
        }
        return 0;
    }
    Save(screen, &first);
    // Loaded again into the same screen: a load replaces everything the
    // record holds, so this is the load of a new game, without starting one.
    MemoryInStream back(first.Data(), first.Size());
    if (!screen.LoadGame(back)) {
        std::abort();
    }
    Save(screen, &again);
    if (!again.Same(first)) {
        std::abort();
    }
    Play(screen, data, size < 64 ? size : 64);
    StartOver(screen, &started);
    return 0;
}

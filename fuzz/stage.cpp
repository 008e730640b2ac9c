// Fuzz target for the stage file: any bytes must be read or refused
// cleanly; what is read must write back to the bytes it came from, and a
// world built on it must play its first stages, save and load its snapshot
// without reading or writing out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "WorldFuzzData.h"
#include "game/StageFormat.h"
#include "game/StageWriter.h"
#include "game/World.h"
#include "util/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryInStream in(data, size);
    StageFileDesc desc;
    const StageReadResult result = ReadStages(in, &desc);
    if (result == StageReadResult::Malformed) {
        if (!desc.templates.empty() || !desc.stages.empty()) {
            std::abort();
        }
        return 0;
    }
    static worldfuzz::Sink written;
    written.Clear();
    if (!WriteStages(written, desc)) {
        std::abort();
    }
    const bool sameLength =
        result == StageReadResult::Ok ? written.Size() == size : written.Size() < size;
    if (!sameLength || (written.Size() > 0 && std::memcmp(written.Data(), data, written.Size()))) {
        std::abort();
    }

    World world;
    world.LoadStage(worldfuzz::Sprites(), WorldSounds(), desc);
    world.GetStage(0);
    world.GetStage(world.StageCount() + 1);
    // A short play of the first two stages, each started from the file's
    // templates: what the file decides (entry ticks, leaders, the boss)
    // comes into play in a stage's first frames, and the second shows the
    // change of stage.
    const int stages = world.StageCount() < 2 ? world.StageCount() : 2;
    for (int stage = 0; stage <= stages; ++stage) {
        worldfuzz::Play(world, 24, data, size < 32 ? size : 32);
        // On to the next stage, as a cleared stage would.
        if (world.stageNumber < world.stageCount) {
            world.phase = kPhaseIntro;
            world.phaseClock = 2.0f;
        }
    }
    static worldfuzz::Sink snapshot;
    snapshot.Clear();
    if (!world.SaveSnapshot(snapshot)) {
        std::abort();
    }
    MemoryInStream back(snapshot.Data(), snapshot.Size());
    if (!world.LoadSnapshot(back)) {
        std::abort();
    }
    world.RelinkAfterLoad();
    worldfuzz::Play(world, 8, data, size < 8 ? size : 8);
    return 0;
}

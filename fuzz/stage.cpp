// Fuzz target for the stage file: any bytes must be read or refused
// cleanly; what is read must write back to the bytes it came from, and a
// world built on it must play every stage, save and load its snapshot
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
    MemoryOutStream out;
    if (!WriteStages(out, desc)) {
        std::abort();
    }
    const std::vector<uint8_t>& written = out.Bytes();
    const bool sameLength =
        result == StageReadResult::Ok ? written.size() == size : written.size() < size;
    if (!sameLength || (!written.empty() && std::memcmp(written.data(), data, written.size()))) {
        std::abort();
    }

    World world;
    world.LoadStage(worldfuzz::Sprites(), WorldSounds(), desc);
    world.GetStage(0);
    world.GetStage(world.StageCount() + 1);
    const int stages = world.StageCount() < 3 ? world.StageCount() : 3;
    for (int stage = 0; stage <= stages; ++stage) {
        worldfuzz::Play(world, 90, data, size < 32 ? size : 32);
        // On to the next stage, as a cleared stage would.
        if (world.stageNumber < world.stageCount) {
            world.phase = kPhaseIntro;
            world.phaseClock = 2.0f;
        }
    }
    MemoryOutStream snapshot;
    if (!world.SaveSnapshot(snapshot)) {
        std::abort();
    }
    MemoryInStream back(snapshot.Bytes().data(), snapshot.Bytes().size());
    if (!world.LoadSnapshot(back)) {
        std::abort();
    }
    world.RelinkAfterLoad();
    worldfuzz::Play(world, 10, data, size < 8 ? size : 8);
    return 0;
}

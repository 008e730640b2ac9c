// Fuzz target for the world snapshot: any bytes must load or be refused
// with the world left as it was; a loaded world must save bytes that load
// back to the same bytes, and must play on without reading or writing out
// of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "WorldFuzzData.h"
#include "game/World.h"
#include "util/Stream.h"

namespace {

std::vector<uint8_t> Save(const World& world) {
    MemoryOutStream out;
    if (!world.SaveSnapshot(out)) {
        std::abort();
    }
    return out.Bytes();
}

const StageFileDesc& Stages() {
    static const StageFileDesc stages = worldfuzz::Stages();
    return stages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World world;
    world.LoadStage(worldfuzz::Sprites(), WorldSounds(), Stages());
    static const std::vector<uint8_t> fresh = Save(world);

    MemoryInStream in(data, size);
    if (!world.LoadSnapshot(in)) {
        if (Save(world) != fresh) {
            std::abort();
        }
        return 0;
    }
    world.RelinkAfterLoad();
    const std::vector<uint8_t> first = Save(world);

    World again;
    again.LoadStage(worldfuzz::Sprites(), WorldSounds(), Stages());
    MemoryInStream back(first.data(), first.size());
    if (!again.LoadSnapshot(back)) {
        std::abort();
    }
    again.RelinkAfterLoad();
    if (Save(again) != first) {
        std::abort();
    }

    worldfuzz::Play(world, 120, data, size < 48 ? size : 48);
    Save(world);
    return 0;
}

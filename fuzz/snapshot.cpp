// Fuzz target for the world snapshot: any bytes must load or be refused
// with the world left as it was; a loaded world must save bytes that load
// back to the same bytes, and must play on without reading or writing out
// of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "WorldFuzzData.h"
#include "game/World.h"
#include "util/Stream.h"

namespace {

void Save(const World& world, worldfuzz::Sink* out) {
    out->Clear();
    if (!world.SaveSnapshot(*out)) {
        std::abort();
    }
}

std::unique_ptr<World> NewWorld() {
    auto world = std::make_unique<World>();
    world->LoadStage(worldfuzz::Sprites(), WorldSounds(), worldfuzz::SharedStages());
    return world;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    worldfuzz::WriteSeedsIfAsked([] {
        std::vector<std::vector<uint8_t>> seeds;
        worldfuzz::SeedWorlds([&](const World& world) {
            worldfuzz::Sink out;
            Save(world, &out);
            seeds.emplace_back(out.Data(), out.Data() + out.Size());
        });
        return seeds;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every input meets a world as LoadStage leaves it: a refused load
    // keeps it so (which is checked), and after a load it is built anew.
    // A world that has played keeps traces of it in its idle records, which
    // LoadStage does not clear and a crash found later would depend on.
    static std::unique_ptr<World> world = NewWorld();
    static worldfuzz::Sink fresh, first, again;
    if (fresh.Size() == 0) {
        Save(*world, &fresh);
    }

    MemoryInStream in(data, size);
    if (!world->LoadSnapshot(in)) {
        Save(*world, &again);
        if (!again.Same(fresh)) {
            std::abort();
        }
        return 0;
    }
    world->RelinkAfterLoad();
    Save(*world, &first);

    // Loaded again, into the same world: a load replaces everything a
    // snapshot holds and builds the enemies from the templates, so this is
    // the load of a fresh world, without building one.
    MemoryInStream back(first.Data(), first.Size());
    if (!world->LoadSnapshot(back)) {
        std::abort();
    }
    world->RelinkAfterLoad();
    Save(*world, &again);
    if (!again.Same(first)) {
        std::abort();
    }

    worldfuzz::Play(*world, 12, data, size < 48 ? size : 48);
    world = NewWorld();
    return 0;
}

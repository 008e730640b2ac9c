// Fuzz target for the sprite collection loader: any bytes must load or be
// refused cleanly, a loaded collection must survive every run-time query
// and drawing, and a parsed description must write back to the bytes it
// was read from.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/BmpWriter.h"
#include "gfx/Gf2D.h"
#include "kit/FixtureSprites.h"
#include "kit/GameFolder.h"
#include "kit/Scratch.h"
#include "sprite/BitmapCache.h"
#include "sprite/CollectionWriter.h"
#include "sprite/SpriteCollection.h"
#include "util/Stream.h"

namespace {

String folder;
Gf2D* display = nullptr;

// Two small bitmaps the seeds name ("Data\a.bmp" plain, "Data\b.bmp"
// packed), in a scratch program folder without a Log folder that lives as
// long as the process.
void MakeFolder() {
    static const kit::ScratchFolder scratch({.name = "fuzz_collection", .sweepEnded = true});
    std::string error;
    if (!scratch.Made() || !kit::SetUpGameFolder(scratch.Path(), {.log = false}, &error)) {
        std::fprintf(stderr, "no scratch folder for the collection fuzzer: %s%s\n",
                     scratch.Error().c_str(), error.c_str());
        std::abort();
    }
    // Colours by index into an 8-pixel-wide sheet; the packed bitmap is its
    // top left 5 x 3.
    auto colour = [](int i) {
        return i % 3 == 0 ? uint16_t{0xF81F} : static_cast<uint16_t>(i * 977);
    };
    std::vector<uint16_t> plain(64);
    std::vector<uint16_t> packed;
    for (int i = 0; i < 64; ++i) {
        plain[static_cast<size_t>(i)] = colour(i);
        if (i % 8 < 5 && i / 8 < 3) {
            packed.push_back(colour(i));
        }
    }
    const std::string data = scratch.Folder() + "Data/";
    WriteBitmap(String((data + "a.bmp").c_str()), 8, 8, plain);
    WriteBitmap(String((data + "b.bmp").c_str()), 5, 3, packed, BmpLayout::Packed);
    folder = String(kit::GameNotation(scratch.Folder()).c_str());
}

void Exercise(const SpriteCollection& sprites) {
    const float times[] = {-1.0f, 0.0f, 0.37f, 1.0f, 1e9f};
    for (int o = 0; o < sprites.ObjectCount(); ++o) {
        const SpriteObj* object = sprites.GetObject(o);
        if (object == nullptr) {
            continue;
        }
        object->GetAnimation(object->AnimationName(0));
        for (int a = 0; a < object->AnimationCount(); ++a) {
            const SpriteAnimation* animation = object->GetAnimation(a);
            const float duration = animation->Duration();
            for (float t : times) {
                Rect bounds;
                animation->Bounds(t, &bounds);
                animation->Draw(*display, Vec2(17.5f, -3.25f), t);
                for (int mode = 0; mode < 3; ++mode) {
                    animation->HitTest(Vec2(20, 2), Vec2(17.5f, -3.25f), t, mode);
                }
            }
            animation->Draw(*display, Vec2(0, 0), duration);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MakeFolder();
    display = new Gf2D();
    display->backBuffer.Create(240, 320);
    display->backBuffer.CreateGC();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BitmapCache cache;
    {
        SpriteCollection sprites;
        sprites.SetCache(&cache);
        MemoryInStream in(data, size);
        if (sprites.LoadFromStream(in, String("fuzz"), folder)) {
            Exercise(sprites);
        }
        sprites.Clear();
        // Bitmaps that loaded are freed with the last picture naming them;
        // only failed loads stay cached.
        for (const char* name : {"Data\\a.bmp", "Data\\b.bmp"}) {
            const BitmapEntry* entry = cache.Find(folder + name);
            if (entry != nullptr && entry->surface != nullptr) {
                __builtin_trap();
            }
        }
    }

    CollectionDesc desc;
    MemoryInStream in(data, size);
    if (ReadCollection(in, &desc) == CollectionReadResult::Ok) {
        const size_t consumed = size - in.Remaining();
        MemoryOutStream out;
        if (!WriteCollection(out, desc) || out.Bytes().size() != consumed ||
            !std::equal(out.Bytes().begin(), out.Bytes().end(), data)) {
            __builtin_trap();  // the description lost something
        }
    }
    return 0;
}

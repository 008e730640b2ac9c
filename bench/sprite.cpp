// Sprite and font costs: parsing a collection file from memory, evaluating
// a layer's tracks, drawing a three-layer animation, and laying out the
// Help text (wrap then justify).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "context/GameTexts.h"
#include "font/BitmapFont.h"
#include "gfx/Gf2D.h"
#include "kit/FixtureSprites.h"
#include "kit/Scratch.h"
#include "sprite/BitmapCache.h"
#include "sprite/CollectionWriter.h"
#include "sprite/SpriteAnimation.h"
#include "util/Stream.h"

namespace {

// Eight keys per track, looping and blended: the game's busiest layers.
LayerDesc BusyLayer(const char* bitmap) {
    // Keys sit 0.1 apart, so key 7 lands at 0.7 with position (70, 35) and opacity 0.875, while
    // key 0 starts fully at zero.
    LayerDesc layer;
    layer.name = "L";
    for (int k = 0; k < 8; ++k) {
        PictureDesc picture;
        picture.bitmap = bitmap;
        picture.colorKey = 0xFF00FF;
        picture.transparent = 1;
        layer.pictures.push_back(picture);
        layer.pictureTimes.push_back(0.1f * k);
        PositionDesc position;
        position.x = 10.0f * k;
        position.y = 5.0f * k;
        layer.positions.push_back(position);
        layer.positionTimes.push_back(0.1f * k);
        OpacityDesc opacity;
        opacity.value = 0.125f * k;
        layer.opacities.push_back(opacity);
        layer.opacityTimes.push_back(0.1f * k);
    }
    layer.loopPictures = layer.loopPositions = layer.loopOpacity = 1;
    layer.interpolatePositions = layer.interpolateOpacity = 1;
    return layer;
}

// The collection is built and serialised once, before timing starts: 40 objects of 5 animations
// with 3 layers give 600 layers, each with 8 keys on each of its three tracks.
void BM_ParseCollection(benchmark::State& state) {
    CollectionDesc desc;
    for (int o = 0; o < 40; ++o) {
        ObjectDesc object;
        object.name = String(o, 10);
        for (int a = 0; a < 5; ++a) {
            AnimationDesc animation;
            animation.name = String(a, 10);
            for (int l = 0; l < 3; ++l) {
                animation.layers.push_back(BusyLayer("Data\\Sprites.bmp"));
            }
            object.animations.push_back(animation);
        }
        desc.objects.push_back(object);
    }
    MemoryOutStream out;
    WriteCollection(out, desc);
    // This is a reference into the stream's own buffer, so `out` has to outlive the loop.
    const std::vector<uint8_t>& bytes = out.Bytes();
    for (auto _ : state) {
        // Reading uses up the stream, so each pass needs a new one to start at the first byte
        // again.
        MemoryInStream in(bytes.data(), bytes.size());
        CollectionDesc parsed;
        benchmark::DoNotOptimize(ReadCollection(in, &parsed));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseCollection);

void BM_LayerTracks(benchmark::State& state) {
    SpriteLayer layer;
    // The folder does not exist, so no pixels are loaded and the loop times the track lookups
    // alone.
    layer.Load(BusyLayer("Data\\none.bmp"), String("/nonexistent/"));
    float t = 0.0f;
    for (auto _ : state) {
        Vec2 position;
        float opacity = 0.0f;
        benchmark::DoNotOptimize(layer.PictureAt(t));
        benchmark::DoNotOptimize(layer.PositionAt(t, &position));
        benchmark::DoNotOptimize(layer.OpacityAt(t, &opacity));
        // Time is never wound back: after 54 passes it is past the last key at 0.7, and from then
        // on the lookups exercise the looping.
        t += 0.013f;
    }
}
BENCHMARK(BM_LayerTracks);

void BM_DrawAnimation(benchmark::State& state) {
    kit::ScratchFolder root({.name = "bench_sprite"});
    std::error_code error;
    std::filesystem::create_directories(root.Path() / "Data", error);
    std::vector<uint16_t> pixels(32 * 32);
    for (int i = 0; i < 32 * 32; ++i) {
        // 0xF81F is the 16-bit form of the layers' key colour 0xFF00FF. The other values peak at
        // 1023 * 37 = 37851, below 0xF81F (63519), so exactly 147 of the 1024 pixels carry the
        // key.
        pixels[i] = (i % 7 == 0) ? 0xF81F : static_cast<uint16_t>(i * 37);
    }
    // The tests run in order, so the bitmap is written only once its folder is there.
    if (!root.Made() || error ||
        !WriteBitmap(String((root.Folder() + "Data/s.bmp").c_str()), 32, 32, pixels)) {
        state.SkipWithError("cannot write the bitmap");
        return;
    }
    std::string folder = root.Folder();

    // Declared before the animation that points to it, so it is destroyed after it.
    BitmapCache cache;
    AnimationDesc desc;
    for (int l = 0; l < 3; ++l) {
        desc.layers.push_back(BusyLayer("Data\\s.bmp"));
    }
    SpriteAnimation animation;
    animation.SetCache(&cache);
    animation.Load(desc, String(folder.c_str()));
    Gf2D display;
    display.backBuffer.Create(240, 320);
    display.backBuffer.CreateGC();
    float t = 0.0f;
    for (auto _ : state) {
        animation.Draw(display, Vec2(60, 80), t);
        t += 0.016f;
    }
    animation.Clear();
}
BENCHMARK(BM_DrawAnimation);

void BM_LayOutHelpText(benchmark::State& state) {
    BitmapFont font;
    // Built outside the loop, so only wrapping and justifying are timed.
    const String help = HelpTextFor(Bindings::Defaults());
    for (auto _ : state) {
        benchmark::DoNotOptimize(font.Justify(font.Wrap(help, 195), 195));
    }
}
BENCHMARK(BM_LayOutHelpText);

}  // namespace

BENCHMARK_MAIN();

// Blit speed in each mode, for 32 x 32 sprites at scattered positions and for
// a full 240 x 320 copy, beside SDL_BlitSurface doing the same work on the
// same RGB565 pixels (colour key with and without RLE, alpha-mod for the
// blend) and beside memcpy of the same rows. Prints the ratios at the end.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "gfx/Draw.h"
#include "gfx/Surface.h"

namespace {

constexpr int kScreenW = 240;
constexpr int kScreenH = 320;
constexpr int kSprite = 32;
// One pass over all positions touches 64 x 32 x 32 = 65,536 pixels, close to the 76,800 of a full
// screen copy.
constexpr int kPositions = 64;
// The same magenta in two forms: 24-bit RGB for Blit, and RGB565 for the pixels, with red 31 << 11
// = 0xF800 plus blue 31 = 0x1F giving 0xF81F. The two must change together, and so must the 0xFF,
// 0x00, 0xFF in SetUpSdl.
constexpr uint32_t kKeyColor = 0xFF00FF;
constexpr uint16_t kKeyPixel = 0xF81F;
constexpr float kAlpha = 0.5f;

struct Pos {
    int x, y;
};

// A round ship-like sprite: opaque within a disc, with a few keyed holes.
uint16_t SpritePixel(int x, int y, std::mt19937* rng) {
    // Doubling the coordinates puts the centre between pixels 15 and 16 without fractions: x = 15
    // gives -1 and x = 16 gives 1. At x = 0, cx * cx is already 961, so the outermost columns and
    // rows are wholly keyed.
    int cx = 2 * x - 31, cy = 2 * y - 31;
    bool inside = cx * cx + cy * cy < 31 * 31;
    // Holes are 4 x 4 cells along diagonals, cut to columns 9 to 23. For example x = 16, y = 24
    // gives 4 + 6 = 10, and 10 % 7 = 3, so it is keyed.
    bool hole = (x / 4 + y / 4) % 7 == 3 && x > 8 && x < 24;
    if (!inside || hole) {
        return kKeyPixel;
    }
    uint16_t p = static_cast<uint16_t>((*rng)());
    // A random colour that happens to equal the key would open an extra hole, so it becomes black.
    return p == kKeyPixel ? 0 : p;
}

// Everything the benches draw with: our surfaces and SDL surfaces holding
// the same pixels, and the same scattered positions.
struct Scene {
    Surface sprite, screen, target;
    SDL_Surface* sdlSprite = nullptr;
    SDL_Surface* sdlScreen = nullptr;
    SDL_Surface* sdlTarget = nullptr;
    std::vector<Pos> positions;
    std::vector<uint16_t> rowsA, rowsB;  // for memcpy

    Scene() {
        // The fixed seed gives the same pixels and positions in each run. Sprite, screen and
        // positions draw from this one generator in turn, so an extra draw early on changes
        // everything after it.
        std::mt19937 rng(1);
        sprite.Create(kSprite, kSprite);
        screen.Create(kScreenW, kScreenH);
        target.Create(kScreenW, kScreenH);
        target.CreateGC();
        sdlSprite = SDL_CreateRGBSurfaceWithFormat(0, kSprite, kSprite, 16, SDL_PIXELFORMAT_RGB565);
        sdlScreen =
            SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 16, SDL_PIXELFORMAT_RGB565);
        sdlTarget =
            SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 16, SDL_PIXELFORMAT_RGB565);
        for (int y = 0; y < kSprite; ++y) {
            for (int x = 0; x < kSprite; ++x) {
                uint16_t p = SpritePixel(x, y, &rng);
                sprite.Row(y)[x] = p;
                Sdl(sdlSprite, y)[x] = p;
            }
        }
        for (int y = 0; y < kScreenH; ++y) {
            for (int x = 0; x < kScreenW; ++x) {
                uint16_t p = static_cast<uint16_t>(rng());
                // The screen image holds no key pixel, so the full-screen key modes look for the
                // key but find nothing to skip.
                screen.Row(y)[x] = p == kKeyPixel ? 0 : p;
                Sdl(sdlScreen, y)[x] = screen.Row(y)[x];
                // The product wraps at 16 bits. The targets are filled only here; afterwards each
                // blit draws over what earlier ones left.
                target.Row(y)[x] = static_cast<uint16_t>(x * y);
                Sdl(sdlTarget, y)[x] = target.Row(y)[x];
            }
        }
        for (int i = 0; i < kPositions; ++i) {
            // The remainder keeps each sprite wholly on the screen: x is at most 208, and 208 + 32
            // = 240. No blit needs clipping, and the rows written in Memcpy stay inside rowsB.
            positions.push_back(Pos{static_cast<int>(rng() % (kScreenW - kSprite + 1)),
                                    static_cast<int>(rng() % (kScreenH - kSprite + 1))});
        }
        rowsA.resize(kScreenW * kScreenH);
        rowsB.resize(kScreenW * kScreenH);
    }
    ~Scene() {
        SDL_FreeSurface(sdlSprite);
        SDL_FreeSurface(sdlScreen);
        SDL_FreeSurface(sdlTarget);
    }
    static uint16_t* Sdl(SDL_Surface* s, int y) {
        // SDL's pitch counts bytes and may include padding, so the row step is taken on a byte
        // pointer before the cast to pixels.
        return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    }
};

// Built on the first call. The benchmarks call it ahead of their timing loops, so the set-up is
// not measured.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

// The order matters: Register uses these values as indices into modeNames.
enum Mode { Copy, Key, Blend, KeyBlend };

// How SDL is set up for a mode: colour key, RLE, alpha-mod.
void SetUpSdl(SDL_Surface* s, Mode mode, bool rle) {
    SDL_SetColorKey(s, mode == Key || mode == KeyBlend ? SDL_TRUE : SDL_FALSE,
                    SDL_MapRGB(s->format, 0xFF, 0x00, 0xFF));
    bool blend = mode == Blend || mode == KeyBlend;
    SDL_SetSurfaceBlendMode(s, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    // The cast truncates, so 0.5 * 255 = 127.5 becomes 127. Without blending the modulation goes
    // back to 255, fully opaque.
    SDL_SetSurfaceAlphaMod(s, blend ? static_cast<Uint8>(kAlpha * 255) : 255);
    SDL_SetSurfaceRLE(s, rle ? 1 : 0);
}

void Ours(benchmark::State& state, Mode mode, bool sprites) {
    Scene& scene = TheScene();
    const Surface& source = sprites ? scene.sprite : scene.screen;
    int useKey = mode == Key || mode == KeyBlend;
    int useAlpha = mode == Blend || mode == KeyBlend;
    GC* gc = scene.target.GetGC();
    for (auto _ : state) {
        if (sprites) {
            for (const Pos& p : scene.positions) {
                Blit(gc, source, 0, 0, kSprite, kSprite, p.x, p.y, useKey, kKeyColor, useAlpha,
                     kAlpha);
            }
        } else {
            Blit(gc, source, 0, 0, kScreenW, kScreenH, 0, 0, useKey, kKeyColor, useAlpha, kAlpha);
        }
        // Makes the compiler assume the written pixels are read, so it cannot drop the stores.
        benchmark::ClobberMemory();
    }
    // Keyed pixels count as processed although they are not drawn. The benchmarks being compared
    // all count this way, so their rates can be divided by each other.
    int64_t pixels = sprites ? int64_t{kPositions} * kSprite * kSprite : kScreenW * kScreenH;
    state.SetItemsProcessed(state.iterations() * pixels);
}

void WithSdl(benchmark::State& state, Mode mode, bool rle, bool sprites) {
    Scene& scene = TheScene();
    SDL_Surface* source = sprites ? scene.sdlSprite : scene.sdlScreen;
    SetUpSdl(source, mode, rle);
    for (auto _ : state) {
        if (sprites) {
            for (const Pos& p : scene.positions) {
                // Rebuilt for each blit because SDL_BlitSurface writes the clipped rectangle back
                // into it.
                SDL_Rect to{p.x, p.y, kSprite, kSprite};
                SDL_BlitSurface(source, nullptr, scene.sdlTarget, &to);
            }
        } else {
            SDL_Rect to{0, 0, kScreenW, kScreenH};
            SDL_BlitSurface(source, nullptr, scene.sdlTarget, &to);
        }
        benchmark::ClobberMemory();
    }
    // The source surface is shared with the other SDL benchmarks, so the key, blending and RLE are
    // taken off again once the timing is over.
    SetUpSdl(source, Copy, false);
    int64_t pixels = sprites ? int64_t{kPositions} * kSprite * kSprite : kScreenW * kScreenH;
    state.SetItemsProcessed(state.iterations() * pixels);
}

// memcpy of the same rows: 64-byte rows at the sprite positions, or the
// whole screen's rows.
void Memcpy(benchmark::State& state, bool sprites) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        if (sprites) {
            for (const Pos& p : scene.positions) {
                for (int j = 0; j < kSprite; ++j) {
                    // The source rows are packed 32 pixels apart, while the destination rows are a
                    // screen width of 240 apart, as in a real sprite blit.
                    std::memcpy(&scene.rowsB[(p.y + j) * kScreenW + p.x], &scene.rowsA[j * kSprite],
                                kSprite * 2);
                }
            }
        } else {
            for (int j = 0; j < kScreenH; ++j) {
                std::memcpy(&scene.rowsB[j * kScreenW], &scene.rowsA[j * kScreenW], kScreenW * 2);
            }
        }
        benchmark::ClobberMemory();
    }
    int64_t pixels = sprites ? int64_t{kPositions} * kSprite * kSprite : kScreenW * kScreenH;
    state.SetItemsProcessed(state.iterations() * pixels);
}

// The names built here, such as "sprites32/key/sdl_rle", are the keys by which PrintRatios finds
// the rates, so a name changed in one place must change in the other. RLE is run only for the two
// modes with a colour key.
void Register() {
    const char* modeNames[] = {"copy", "key", "blend", "key+blend"};
    for (bool sprites : {true, false}) {
        std::string where = sprites ? "sprites32/" : "screen/";
        for (Mode mode : {Copy, Key, Blend, KeyBlend}) {
            std::string m = modeNames[mode];
            benchmark::RegisterBenchmark((where + m + "/ours").c_str(), Ours, mode, sprites);
            benchmark::RegisterBenchmark((where + m + "/sdl").c_str(), WithSdl, mode, false,
                                         sprites);
            if (mode == Key || mode == KeyBlend) {
                benchmark::RegisterBenchmark((where + m + "/sdl_rle").c_str(), WithSdl, mode, true,
                                             sprites);
            }
        }
        benchmark::RegisterBenchmark((where + "copy/memcpy").c_str(), Memcpy, sprites);
    }
}

// Keeps each result's pixel rate for the ratios printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // The counter comes from SetItemsProcessed, and an item is a pixel here. Runs without
            // it, such as failed ones, are passed over.
            auto it = run.counters.find("items_per_second");
            if (it == run.counters.end()) {
                continue;
            }
            // With repetitions, the median stands for the benchmark.
            bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (single || median) {
                // The function name carries no repetition or aggregate suffix, so a median is
                // stored under the same key as a single run.
                rates[run.run_name.function_name] = it->second.value;
            }
        }
    }

    // To be called after the benchmarks have run, since ReportRuns fills the rates.
    void PrintRatios() const {
        std::printf("\nPixel rates (Gpix/s) and ratios, same run:\n");
        for (const auto& [name, rate] : rates) {
            std::printf("  %-28s %6.2f\n", name.c_str(), rate / 1e9);
        }
        // A goal is the least ratio of our pixel rate to the other's; 0.0 means the ratio is
        // printed without a verdict.
        struct Goal {
            const char* ours;
            const char* against;
            double goal;
        } goals[] = {
            {"copy/ours", "copy/memcpy", 0.8},
            {"copy/ours", "copy/sdl", 0.0},
            {"key/ours", "key/sdl", 0.0},
            {"key/ours", "key/sdl_rle", 1.0},
            {"blend/ours", "blend/sdl", 1.5},
            {"key+blend/ours", "key+blend/sdl", 0.0},
            {"key+blend/ours", "key+blend/sdl_rle", 1.0},
        };
        for (const char* where : {"sprites32/", "screen/"}) {
            for (const Goal& g : goals) {
                std::string a = std::string(where) + g.ours, b = std::string(where) + g.against;
                // A command-line filter can leave out either side of a pair, which is then
                // skipped. The last test keeps the division below from dividing by zero.
                if (!rates.count(a) || !rates.count(b) || rates.at(b) <= 0) {
                    continue;
                }
                // Above 1 means our blit is faster. At 2.8 against 2.0 Gpix/s the blend ratio is
                // 1.40, which falls short of its goal of 1.5.
                double ratio = rates.at(a) / rates.at(b);
                std::printf("  %-26s / %-22s = %5.2f", a.c_str(), g.against, ratio);
                if (g.goal > 0) {
                    std::printf("   (goal %.1f: %s)", g.goal, ratio >= g.goal ? "met" : "NOT met");
                }
                std::printf("\n");
            }
        }
    }

private:
    std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Must come before RunSpecifiedBenchmarks, which runs only what is registered by then.
    Register();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}

// Blit: clipping, the four modes, colour keys, the blend arithmetic, and the
// fast row loops and cached runs against a plain pixel-by-pixel reference.
#include <gtest/gtest.h>

#include <random>

#include "GfxTestSupport.h"
#include "gfx/BlitRows.h"
#include "gfx/BmpWriter.h"
#include "gfx/Draw.h"

namespace {

using namespace gfxtest;

// The blend as written: red and blue in one word, green apart, each
// division by 64 rounded down.
uint16_t BlendByTheBook(uint16_t s, uint16_t d, int a) {
    auto floorDiv64 = [](int32_t v) { return v >= 0 ? v / 64 : -((-v + 63) / 64); };
    int32_t drb = d & 0xF81F;
    int32_t rb = drb + floorDiv64(a * ((s & 0xF81F) - drb));
    int32_t dg = (d >> 5) & 0x3F;
    int32_t g = dg + floorDiv64(a * (((s >> 5) & 0x3F) - dg));
    return static_cast<uint16_t>((rb & 0xF81F) | (g << 5));
}

// What a blit must leave in target: pixel by pixel, clipped to both
// surfaces.
void ReferenceBlit(const Surface& source, Surface* target, int sx, int sy, int sw, int sh, int dx,
                   int dy, int useKey, Color key, int useAlpha, float alpha) {
    int a = useAlpha ? static_cast<int>(alpha * 64) : 64;
    if (useAlpha && a <= 0) {
        return;
    }
    a = std::min(a, 64);
    // Only the offsets that land inside both surfaces (in 64 bits, so huge
    // rectangles cost nothing).
    auto range = [](int64_t from, int64_t size, int64_t sourceAt, int64_t sourceSize,
                    int64_t targetAt, int64_t targetSize, int64_t* last) {
        *last = std::min({size, sourceSize - sourceAt, targetSize - targetAt});
        return std::max({from, -sourceAt, -targetAt});
    };
    int64_t iEnd, jEnd;
    int64_t i0 = range(0, sw, sx, source.Width(), dx, target->Width(), &iEnd);
    int64_t j0 = range(0, sh, sy, source.Height(), dy, target->Height(), &jEnd);
    for (int64_t j = j0; j < jEnd; ++j) {
        for (int64_t i = i0; i < iEnd; ++i) {
            int x = static_cast<int>(sx + i), y = static_cast<int>(sy + j);
            int tx = static_cast<int>(dx + i), ty = static_cast<int>(dy + j);
            uint16_t s = source.PixelAt(x, y);
            if (useKey && s == key.ToPixel()) {
                continue;
            }
            uint16_t& d = target->Row(ty)[tx];
            d = BlendByTheBook(s, d, a);
        }
    }
}

void Random(Surface* s, int w, int h, std::mt19937* rng, uint16_t key, int keyShare) {
    ASSERT_TRUE(s->Create(w, h));
    ASSERT_TRUE(s->CreateGC());
    std::uniform_int_distribution<int> pixel(0, 0xFFFF), share(0, 99);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s->Row(y)[x] = share(*rng) < keyShare ? key : static_cast<uint16_t>(pixel(*rng));
        }
    }
}

void CopyInto(const Surface& from, Surface* to) {
    ASSERT_TRUE(to->Create(from.Width(), from.Height()));
    for (int y = 0; y < from.Height(); ++y) {
        std::copy(from.Row(y), from.Row(y) + from.Width(), to->Row(y));
    }
}

TEST(GfxBlitTest, BlendArithmetic) {
    struct Case {
        uint16_t s, d;
        int a;
        uint16_t result;
    } cases[] = {
        {0xFFFF, 0x0000, 64, 0xFFFF},
        {0xFFFF, 0x0000, 0, 0x0000},
        {0xFFFF, 0x0000, 32, 0x7BEF},
        {0x0000, 0xFFFF, 32, 0x7BEF},  // rounding down on the way down too
        {0x07E0, 0x0000, 1, 0x0000},   // 63 / 64 of a green step rounds to 0
        {0x0000, 0x07E0, 1, 0x07C0},   // and on the way down takes a whole step
        // Red 1 to blue 31: blue's half step up borrows from red, which
        // drops to 0 where separate truncation would have kept 1.
        {0x001F, 0x0800, 32, 0x000F},
        {0x001F, 0xF800, 16, 0xB807},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Blend(c.s, c.d, c.a), c.result) << std::hex << c.s << " " << c.d << " " << c.a;
        EXPECT_EQ(BlendByTheBook(c.s, c.d, c.a), c.result);
    }
    std::mt19937 rng(7);
    for (int i = 0; i < 200000; ++i) {
        uint16_t s = static_cast<uint16_t>(rng()), d = static_cast<uint16_t>(rng());
        int a = static_cast<int>(rng() % 65);
        ASSERT_EQ(Blend(s, d, a), BlendByTheBook(s, d, a)) << s << " " << d << " " << a;
    }
}

// Every form of the pixel loops (plain, SSE2, AVX2, as far as the processor
// goes) gives the reference's bits for every opacity, for widths that leave
// every possible tail, and for rows running either way through memory.
TEST(GfxBlitTest, PixelLoopsMatchTheReference) {
    std::mt19937 rng(11);
    const uint16_t key = 0xF81F;
    std::vector<blit::Isa> forms = {blit::Isa::Plain};
    if (blit::BestIsa() >= blit::Isa::Sse2) {
        forms.push_back(blit::Isa::Sse2);
    }
    if (blit::BestIsa() >= blit::Isa::Avx2) {
        forms.push_back(blit::Isa::Avx2);
    }
    const int h = 3;
    for (blit::Isa form : forms) {
        blit::Isa previous = blit::UseIsa(form);
        for (int a = 0; a <= 64; ++a) {
            for (int w = 0; w <= 41; ++w) {
                SCOPED_TRACE(testing::Message()
                             << "form " << static_cast<int>(form) << " a=" << a << " w=" << w);
                std::vector<uint16_t> s(static_cast<size_t>(w) * h), d(s.size());
                for (size_t i = 0; i < s.size(); ++i) {
                    s[i] = rng() % 4 == 0 ? key : static_cast<uint16_t>(rng());
                    d[i] = static_cast<uint16_t>(rng());
                }
                // The source walks up through memory, the target down.
                auto area = [&](std::vector<uint16_t>* target) {
                    return blit::Area{
                        s.data() + static_cast<ptrdiff_t>(h - 1) * w, -w, target->data(), w, w, h};
                };
                auto sourceAt = [&](size_t i) { return s[(h - 1 - i / w) * w + i % w]; };
                struct Kind {
                    const char* name;
                    bool keyed, blended;
                } kinds[] = {{"copy", false, false},
                             {"key", true, false},
                             {"blend", false, true},
                             {"key blend", true, true}};
                for (const Kind& k : kinds) {
                    if (k.blended && a == 0) {
                        continue;  // never asked for: a blit with opacity 0 draws nothing
                    }
                    std::vector<uint16_t> fast = d, plain = d;
                    for (size_t i = 0; i < d.size(); ++i) {
                        uint16_t sp = w > 0 ? sourceAt(i) : 0;
                        if (!k.keyed || sp != key) {
                            plain[i] = k.blended ? BlendByTheBook(sp, d[i], a) : sp;
                        }
                    }
                    if (k.keyed && k.blended) {
                        blit::KeyBlend(area(&fast), key, a);
                    } else if (k.keyed) {
                        blit::Key(area(&fast), key);
                    } else if (k.blended) {
                        blit::Blend(area(&fast), a);
                    } else {
                        blit::Copy(area(&fast));
                    }
                    ASSERT_EQ(fast, plain) << k.name;
                }
            }
        }
        blit::UseIsa(previous);
    }
}

struct Mode {
    const char* name;
    int useKey;
    int useAlpha;
    float alpha;
};
const Mode kModes[] = {
    {"copy", 0, 0, 1.0f},      {"key", 1, 0, 1.0f},          {"blend", 0, 1, 0.5f},
    {"key blend", 1, 1, 0.3f}, {"opaque blend", 0, 1, 1.0f}, {"faint", 1, 1, 0.02f},
};

// Every run length the copies split differently, with the x86 moves where
// the build has them and with the plain ones every build may use: each
// pixel of the run arrives and nothing beside it is touched.
TEST(GfxBlitTest, RunCopiesMoveEveryPixelAndNoMore) {
    using Copy = void (*)(const uint16_t*, uint16_t*, int);
    const struct {
        const char* name;
        Copy copy;
    } forms[] = {{"CopyPixels", blit::CopyPixels},
                 {"CopyPixelsPortable", blit::CopyPixelsPortable}};
    for (const auto& form : forms) {
        for (int n = 0; n <= 70; ++n) {
            std::vector<uint16_t> source(static_cast<size_t>(n) + 2);
            for (size_t i = 0; i < source.size(); ++i) {
                source[i] = static_cast<uint16_t>(0x1000 + i);
            }
            std::vector<uint16_t> target(static_cast<size_t>(n) + 2, 0xBEEF);
            form.copy(source.data() + 1, target.data() + 1, n);
            EXPECT_EQ(target.front(), 0xBEEF) << form.name << " " << n;
            EXPECT_EQ(target.back(), 0xBEEF) << form.name << " " << n;
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(target[static_cast<size_t>(i) + 1], source[static_cast<size_t>(i) + 1])
                    << form.name << " run of " << n << ", pixel " << i;
            }
        }
    }
}

TEST(GfxBlitTest, ClippingAgainstTargetAndSource) {
    struct Case {
        const char* name;
        int sx, sy, sw, sh, dx, dy;
    } cases[] = {
        {"inside", 0, 0, 10, 10, 3, 4},
        {"part of the source", 2, 3, 5, 4, 10, 11},
        {"left off, nothing left", 0, 0, 5, 10, -5, 0},
        {"left off, part left", 0, 0, 10, 10, -4, 2},
        {"top off", 1, 0, 8, 10, 6, -7},
        {"bottom right corner", 0, 0, 10, 10, 235, 315},
        {"at the right edge", 0, 0, 10, 10, 240, 0},
        {"below the bottom", 0, 0, 10, 10, 0, 320},
        {"wider than the target", 0, 0, 10, 10, -2, -3},
        {"empty", 0, 0, 0, 10, 5, 5},
        {"beyond the source's right", 6, 0, 10, 10, 20, 20},
        {"beyond the source's bottom", 0, 7, 10, 10, 20, 20},
        {"negative source corner", -3, -2, 10, 10, 20, 20},
        {"huge rectangle", 0, 0, INT32_MAX, INT32_MAX, INT32_MAX - 5, 10},
        {"huge negative position", 0, 0, 10, 10, INT32_MIN, INT32_MIN},
    };
    std::mt19937 rng(3);
    const Color key = 0x00FF00;
    Surface source;
    Random(&source, 10, 10, &rng, key.ToPixel(), 30);
    Surface start;
    Random(&start, 240, 320, &rng, 0, 0);
    for (const Case& c : cases) {
        for (const Mode& m : kModes) {
            SCOPED_TRACE(std::string(c.name) + ", " + m.name);
            Surface target, expected;
            CopyInto(start, &target);
            ASSERT_TRUE(target.CreateGC());
            CopyInto(start, &expected);
            EXPECT_TRUE(Blit(target.GetGC(), source, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, m.useKey,
                             key, m.useAlpha, m.alpha));
            ReferenceBlit(source, &expected, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, m.useKey, key,
                          m.useAlpha, m.alpha);
            ASSERT_EQ(PixelsOf(target), PixelsOf(expected));
        }
    }
}

TEST(GfxBlitTest, CornerBlitDrawsOnlyTheTopLeftPart) {
    Surface source, target;
    ASSERT_TRUE(source.Create(10, 10));
    Pattern(&source, 100);
    ASSERT_TRUE(target.Create(240, 320));
    ASSERT_TRUE(target.CreateGC());
    FillAll(target.GetGC(), 0);
    Blit(target.GetGC(), source, 0, 0, 10, 10, 235, 315, 0, 0, 0, 1.0f);
    int drawn = 0;
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            if (x >= 235 && y >= 315) {
                EXPECT_EQ(target.PixelAt(x, y), source.PixelAt(x - 235, y - 315));
                ++drawn;
            } else {
                EXPECT_EQ(target.PixelAt(x, y), 0) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(drawn, 25);
}

TEST(GfxBlitTest, OpacityIsTruncatedToSixtyFourths) {
    Surface source, target;
    ASSERT_TRUE(source.Create(4, 4));
    source.CreateGC();
    FillAll(source.GetGC(), 0xFFFFFF);
    struct Case {
        float alpha;
        uint16_t result;  // white over black
    } cases[] = {
        {0.01f, 0x0000},  // 0.64: nothing drawn
        {0.0f, 0x0000},
        {-3.0f, 0x0000},
        {0.5f, Blend(0xFFFF, 0, 32)},
        {0.999f, Blend(0xFFFF, 0, 63)},
        {1.0f, 0xFFFF},
        {7.5f, 0xFFFF},  // held at opaque
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(target.Create(4, 4));
        ASSERT_TRUE(target.CreateGC());
        FillAll(target.GetGC(), 0);
        Blit(target.GetGC(), source, 0, 0, 4, 4, 0, 0, 0, 0, 1, c.alpha);
        EXPECT_EQ(target.PixelAt(2, 2), c.result) << c.alpha;
    }
}

// A key is compared after conversion to 16 bits, so keys that differ only in
// the bits the conversion drops skip the same pixels.
TEST(GfxBlitTest, KeysDifferingInDroppedBitsSkipTheSamePixels) {
    Surface source;
    ASSERT_TRUE(source.Create(4, 1));
    const uint16_t yellow = 0xFFE0;
    const uint16_t row[] = {yellow, 0xFFE1, yellow, 0x07E0};
    std::copy(row, row + 4, source.Row(0));
    for (uint32_t key : {0xFFFF00u, 0xFFFF07u, 0xF8FC00u, 0xFBFE05u}) {
        for (int useAlpha : {0, 1}) {
            Surface target;
            ASSERT_TRUE(target.Create(4, 1));
            ASSERT_TRUE(target.CreateGC());
            FillAll(target.GetGC(), 0x000000);
            Blit(target.GetGC(), source, 0, 0, 4, 1, 0, 0, 1, key, useAlpha, 1.0f);
            EXPECT_EQ(PixelsOf(target), (std::vector<uint16_t>{0, 0xFFE1, 0, 0x07E0}))
                << std::hex << key << " alpha " << useAlpha;
        }
    }
}

// Random sprites of every kind, wherever they land, through the cached runs
// and the fast loops, against the reference.
TEST(GfxBlitTest, RandomBlitsMatchTheReference) {
    std::mt19937 rng(5);
    const Color key = 0xFF00FF;
    for (int round = 0; round < 300; ++round) {
        Surface source, target, expected;
        // Narrow and wide sources: the keyed copy takes a different way
        // from 64 pixels on.
        int w = 1 + static_cast<int>(rng() % 150), h = 1 + static_cast<int>(rng() % 40);
        int share = static_cast<int>(rng() % 3) == 0 ? 0 : static_cast<int>(rng() % 101);
        Random(&source, w, h, &rng, key.ToPixel(), share);
        Random(&target, 160, 48, &rng, key.ToPixel(), 10);
        CopyInto(target, &expected);
        const Mode& m = kModes[rng() % std::size(kModes)];
        float alpha = static_cast<float>(rng() % 70) / 64.0f;
        int sx = static_cast<int>(rng() % (w + 4)) - 2, sy = static_cast<int>(rng() % (h + 4)) - 2;
        int sw = static_cast<int>(rng() % (w + 3)), sh = static_cast<int>(rng() % (h + 3));
        int dx = static_cast<int>(rng() % 200) - 40, dy = static_cast<int>(rng() % 80) - 20;
        // Blit the same source twice: the second time uses the cached runs.
        for (int pass = 0; pass < 2; ++pass) {
            Blit(target.GetGC(), source, sx, sy, sw, sh, dx + pass * 3, dy, m.useKey, key,
                 m.useAlpha, alpha);
            ReferenceBlit(source, &expected, sx, sy, sw, sh, dx + pass * 3, dy, m.useKey, key,
                          m.useAlpha, alpha);
        }
        ASSERT_EQ(PixelsOf(target), PixelsOf(expected)) << "round " << round << " " << m.name;
    }
}

// Keyed blits remember the source's opaque runs; every way of changing the
// source must make the next blit see the new pixels.
TEST(GfxBlitTest, KeyedBlitsSeeChangedSources) {
    const Color key = 0x000000;
    const int kW = 80;  // wide enough for the cached runs
    Bytes file = PlainBmp(kW, 4, std::vector<uint16_t>(kW * 4, 0x1111));
    struct Change {
        const char* name;
        std::function<void(Surface*)> apply;
    } changes[] = {
        {"row", [](Surface* s) { s->Row(1)[2] = 0x2222; }},
        {"pixels", [](Surface* s) { s->Pixels()[0] = 0x22; }},
        {"fill", [](Surface* s) { FillRect(s->GetGC(), 1, 1, 70, 2, 0x00FF00); }},
        {"outline", [](Surface* s) { DrawRect(s->GetGC(), 0, 0, 79, 3, 0xFF0000); }},
        {"fill all", [](Surface* s) { FillAll(s->GetGC(), 0xFFFFFF); }},
        {"blit into",
         [](Surface* s) {
             Surface other;
             other.Create(2, 2);
             other.CreateGC();
             FillAll(other.GetGC(), 0x0000FF);
             Blit(s->GetGC(), other, 0, 0, 2, 2, 1, 1, 0, 0, 0, 1.0f);
         }},
        {"create",
         [](Surface* s) {
             s->Create(80, 4);
             s->CreateGC();
             FillAll(s->GetGC(), 0x00FFFF);
         }},
        {"load",
         [&](Surface* s) {
             s->LoadFromBmpMemory(file.data(), file.size());
             s->CreateGC();
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        Surface source;
        ASSERT_TRUE(source.Create(kW, 4));
        ASSERT_TRUE(source.CreateGC());
        FillAll(source.GetGC(), key);
        source.Row(0)[0] = 0x8888;
        Surface target;
        ASSERT_TRUE(target.Create(kW, 4));
        ASSERT_TRUE(target.CreateGC());
        Blit(target.GetGC(), source, 0, 0, kW, 4, 0, 0, 1, key, 0, 1.0f);
        c.apply(&source);
        FillAll(target.GetGC(), 0x404040);
        Surface expected;
        CopyInto(target, &expected);
        Blit(target.GetGC(), source, 0, 0, kW, 4, 0, 0, 1, key, 0, 1.0f);
        ReferenceBlit(source, &expected, 0, 0, kW, 4, 0, 0, 1, key, 0, 1.0f);
        EXPECT_EQ(PixelsOf(target), PixelsOf(expected));
    }
}

// Within one surface the source rectangle is read as it was before the blit.
TEST(GfxBlitTest, OverlappingBlitWithinOneSurface) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        std::mt19937 rng(9);
        Surface s, before, expected;
        Random(&s, 20, 20, &rng, 0, 20);
        CopyInto(s, &before);
        CopyInto(s, &expected);
        Blit(s.GetGC(), s, 2, 3, 12, 12, 5, 4, m.useKey, 0, m.useAlpha, m.alpha);
        ReferenceBlit(before, &expected, 2, 3, 12, 12, 5, 4, m.useKey, 0, m.useAlpha, m.alpha);
        EXPECT_EQ(PixelsOf(s), PixelsOf(expected));
    }
}

TEST(GfxBlitTest, NothingToDrawWith) {
    Surface source, target, empty;
    ASSERT_TRUE(source.Create(4, 4));
    Pattern(&source, 1);
    ASSERT_TRUE(target.Create(4, 4));
    ASSERT_TRUE(target.CreateGC());
    FillAll(target.GetGC(), 0x808080);
    std::vector<uint16_t> before = PixelsOf(target);
    EXPECT_TRUE(Blit(nullptr, source, 0, 0, 4, 4, 0, 0, 0, 0, 0, 1.0f));
    EXPECT_TRUE(Blit(target.GetGC(), empty, 0, 0, 4, 4, 0, 0, 1, 0, 0, 1.0f));
    ASSERT_TRUE(empty.CreateGC());
    EXPECT_TRUE(Blit(empty.GetGC(), source, 0, 0, 4, 4, 0, 0, 0, 0, 1, 0.5f));
    EXPECT_EQ(PixelsOf(target), before);
}

}  // namespace

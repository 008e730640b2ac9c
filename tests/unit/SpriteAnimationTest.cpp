// Layers and animations at run time: the key index walk with looping and
// interpolation, drawing order and opacity, duration, bounds, hit tests and
// the quick answers that stand in for them (HitsAny, hit areas).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "sprite/BitmapCache.h"
#include "sprite/CollectionFormat.h"
#include "sprite/SpriteAnimation.h"
#include "sprite/SpriteLayer.h"
#include "support/SpriteFixture.h"

namespace {

// 16-bit 5-6-5 pixels with one channel at full strength. The same values go into the bitmap files
// and come back from PixelAt, so the drawing tests compare exact numbers without a tolerance.
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGreen = 0x07E0;
constexpr uint16_t kBlue = 0x001F;

PositionDesc At(float x, float y) {
    PositionDesc p;
    p.x = x;
    p.y = y;
    return p;
}

// An empty slot still takes its place in the list, so the keys after it keep their pairing with
// the times. The present flag alone makes it empty; the coordinates stay at their defaults.
PositionDesc NoPosition() {
    PositionDesc p;
    p.present = 0;
    return p;
}

OpacityDesc Opacity(float value) {
    OpacityDesc o;
    o.value = value;
    return o;
}

// Pictures that never load (there is no cache): the picture track still
// works with them, and the tests tell them apart by slot.
LayerDesc PictureTrack(int pictures, std::vector<float> times, int32_t loop) {
    LayerDesc layer;
    // The number of slots does not depend on the number of times, which lets a test build keys
    // that have no picture behind them.
    for (int i = 0; i < pictures; ++i) {
        layer.pictures.push_back(Picture("Data\\none.bmp"));
    }
    layer.pictureTimes = std::move(times);
    layer.loopPictures = loop;
    return layer;
}

class SpriteLayerTest : public SpriteFixture {
protected:
    // The slot of the picture shown at t, or -1 for none.
    static int SlotAt(const SpriteLayer& layer, float t) {
        const SpritePicture* shown = layer.PictureAt(t);
        for (int i = 0; i < layer.PictureCount(); ++i) {
            // GetPicture gives null for an empty slot, so without the null check a result of "no
            // picture" would match the first empty slot and be reported as that slot's index.
            if (shown != nullptr && layer.GetPicture(i) == shown) {
                return i;
            }
        }
        // -2 stands for a picture that PictureAt returned but no slot holds. No row expects it, so
        // it fails the comparison instead of passing for "none".
        return shown == nullptr ? -1 : -2;
    }
};

TEST_F(SpriteLayerTest, PictureKeysWithAndWithoutLoop) {
    // With the loop on, the time is first reduced by the length of the track: 0.45 becomes 0.05
    // and shows slot 0, 0.35 becomes 0.15 and shows slot 1. A negative time is not wrapped into
    // the track; it lies before the first key and shows nothing with or without the loop.
    const struct {
        int32_t loop;
        float t;
        int slot;
    } cases[] = {
        {0, 0.0f, 0},
        {0, 0.05f, 0},
        {0, 0.1f, 1},
        {0, 0.15f, 1},
        {0, 0.2f, 2},
        {0, 5.0f, 2},
        {0, -0.1f, -1},
        // L = 0.2: the last key is only reached as the loop's end.
        {1, 0.25f, 0},
        {1, 0.2f, 0},
        {1, 0.15f, 1},
        {1, 0.45f, 0},
        {1, 0.35f, 1},
        {1, -0.1f, -1},
    };
    for (const auto& c : cases) {
        SpriteLayer layer;
        // No cache is set, so no bitmap loads. PictureAt must still pick by key alone and return
        // the picture object, whose address is what SlotAt looks for.
        layer.Load(PictureTrack(3, {0.0f, 0.1f, 0.2f}, c.loop), Folder());
        EXPECT_EQ(SlotAt(layer, c.t), c.slot) << "loop " << c.loop << " t " << c.t;
    }
}

TEST_F(SpriteLayerTest, PictureTrackGapsShowNothing) {
    // Times beyond the picture list, and an empty slot.
    LayerDesc desc = PictureTrack(2, {0.0f, 1.0f, 2.0f}, 0);
    desc.pictures[1].present = 0;
    SpriteLayer layer;
    layer.Load(desc, Folder());
    EXPECT_EQ(SlotAt(layer, 0.5f), 0);
    // Key 1 is current at 1.5 and its slot is empty. The picture of key 0 is not held over the
    // gap.
    EXPECT_EQ(layer.PictureAt(1.5f), nullptr);
    // Key 2 has a time but the list ends at slot 1, so the index has to be checked against the
    // pictures as well as the times.
    EXPECT_EQ(layer.PictureAt(2.5f), nullptr);

    SpriteLayer noTimes;
    // The loop flag is on but there are no times, so there is no length to wrap by. The walk has
    // to stop at "no key" before it reduces the time.
    noTimes.Load(PictureTrack(2, {}, 1), Folder());
    EXPECT_EQ(noTimes.PictureAt(0.0f), nullptr);
    EXPECT_EQ(noTimes.Duration(), 0.0f);
}

TEST_F(SpriteLayerTest, PositionsWalkLoopAndBlend) {
    // An expected value of nullopt means that PositionAt has to return false, which differs from
    // returning true with a position of (0, 0).
    struct Case {
        std::vector<PositionDesc> positions;
        std::vector<float> times;
        int32_t loop, interpolate;
        float t;
        std::optional<Vec2> expected;
    };
    const std::vector<PositionDesc> two = {At(0, 0), At(100, 50)};
    const std::vector<PositionDesc> three = {At(0, 0), At(10, 0), At(20, 0)};
    // The current key is the last one whose time is not after t. At 3.25 a looping track of length
    // 1 is at 0.25, a quarter of the way to (100, 50), hence (25, 12.5). With keys at 0, 1 and 1,
    // time 0.5 blends halfway to x 10 and gives 5, while time 1 already selects the third key, x
    // 20. An empty slot after the current key leaves nothing to blend with, so the current value
    // holds.
    const Case cases[] = {
        {two, {0, 1}, 0, 1, 0.5f, Vec2(50, 25)},
        {two, {0, 1}, 0, 1, 2.0f, Vec2(100, 50)},
        {two, {0, 1}, 0, 1, 0.0f, Vec2(0, 0)},
        {two, {0, 1}, 0, 1, -1.0f, std::nullopt},
        {two, {0, 1}, 0, 0, 0.5f, Vec2(0, 0)},
        {two, {0, 1}, 0, 0, 1.0f, Vec2(100, 50)},
        // Looping: the layer never rests at the last key.
        {two, {0, 1}, 1, 1, 1.5f, Vec2(50, 25)},
        {two, {0, 1}, 1, 1, 1.0f, Vec2(0, 0)},
        {two, {0, 1}, 1, 1, 3.25f, Vec2(25, 12.5f)},
        {two, {0, 1}, 1, 0, 1.5f, Vec2(0, 0)},
        // Keys at 0, 1 and 1: the second is never current, but the first
        // blends toward it.
        {three, {0, 1, 1}, 0, 1, 0.5f, Vec2(5, 0)},
        {three, {0, 1, 1}, 0, 1, 1.0f, Vec2(20, 0)},
        {three, {0, 1, 1}, 0, 1, 7.0f, Vec2(20, 0)},
        // A single key holds for ever.
        {{At(3, 4)}, {0}, 0, 1, 9.0f, Vec2(3, 4)},
        {{At(3, 4)}, {0}, 1, 1, 9.0f, Vec2(3, 4)},
        // Empty slots, missing values and missing times.
        {{NoPosition(), At(1, 1)}, {0, 1}, 0, 1, 0.5f, std::nullopt},
        {{At(1, 1), NoPosition()}, {0, 1}, 0, 1, 0.5f, Vec2(1, 1)},
        {{At(1, 1)}, {0, 1}, 0, 1, 1.5f, std::nullopt},
        {two, {}, 0, 1, 0.0f, std::nullopt},
        // More values than times: nothing to blend toward past the times.
        {three, {0, 1}, 0, 1, 1.5f, Vec2(10, 0)},
    };
    int row = 0;
    for (const Case& c : cases) {
        LayerDesc desc;
        desc.positions = c.positions;
        desc.positionTimes = c.times;
        desc.loopPositions = c.loop;
        desc.interpolatePositions = c.interpolate;
        SpriteLayer layer;
        layer.Load(desc, Folder());
        // A value no row expects, so a call that returns true without writing its result is
        // caught.
        Vec2 got(-999, -999);
        const bool has = layer.PositionAt(c.t, &got);
        // This has to be an ASSERT: the lines below read c.expected whenever has is true, which is
        // valid only once both sides are known to agree.
        ASSERT_EQ(has, c.expected.has_value()) << "row " << row;
        if (has) {
            EXPECT_FLOAT_EQ(got.x, c.expected->x) << "row " << row;
            EXPECT_FLOAT_EQ(got.y, c.expected->y) << "row " << row;
        }
        ++row;
    }
}

TEST_F(SpriteLayerTest, OpacityFollowsItsOwnFlags) {
    LayerDesc desc;
    desc.opacities = {Opacity(0.0f), Opacity(1.0f)};
    desc.opacityTimes = {0.0f, 2.0f};
    desc.interpolateOpacity = 1;
    desc.loopOpacity = 1;
    desc.loopPositions = 0;  // position flags do not apply to opacity
    SpriteLayer layer;
    layer.Load(desc, Folder());
    // The track is 2 long and loops, so time 2 wraps to 0 and gives 0 again, and time 3 wraps to
    // 1, halfway, which gives 0.5. Without the wrap both would rest at the last value, 1.
    const struct {
        float t;
        float expected;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 0.5f}, {2.0f, 0.0f}, {3.0f, 0.5f}};
    for (const auto& c : cases) {
        float got = -1.0f;
        ASSERT_TRUE(layer.OpacityAt(c.t, &got)) << c.t;
        EXPECT_FLOAT_EQ(got, c.expected) << c.t;
    }
    SpriteLayer none;
    none.Load(LayerDesc(), Folder());
    float got = 0.0f;
    // "No opacity" is reported as false and not as a value of 0. Draw relies on the difference: a
    // layer without opacity keys is drawn solid, one with opacity 0 leaves no mark.
    EXPECT_FALSE(none.OpacityAt(0.0f, &got));
}

TEST_F(SpriteLayerTest, DurationIsTheLongestTrack) {
    // Position and opacity times count here although their value lists stay empty. Picture times
    // count as soon as there is one picture, even past the end of the list: the first row has one
    // picture and still lasts 3.
    const struct {
        int pictures;
        std::vector<float> pictureTimes, positionTimes, opacityTimes;
        float expected;
    } cases[] = {
        {1, {0, 3}, {0, 1}, {0, 2}, 3.0f},
        {1, {0, 1}, {0, 4}, {0, 2}, 4.0f},
        {1, {0}, {}, {0, 2.5f}, 2.5f},
        {0, {0, 9}, {0, 1}, {}, 1.0f},  // picture times without pictures count 0
        {0, {}, {}, {}, 0.0f},
    };
    for (const auto& c : cases) {
        LayerDesc desc = PictureTrack(c.pictures, c.pictureTimes, 0);
        desc.positionTimes = c.positionTimes;
        desc.opacityTimes = c.opacityTimes;
        SpriteLayer layer;
        layer.Load(desc, Folder());
        EXPECT_FLOAT_EQ(layer.Duration(), c.expected);
    }
}

// Three 4 x 4 solid layers: red, green, blue at x offsets 0, 2 and 4, so
// red and green overlap at x 2..3 and green and blue at 4..5.
class SpriteStackTest : public SpriteFixture {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the one of the base class, so it has to be called by hand,
        // before anything here uses what it prepares.
        SpriteFixture::SetUp();
        WriteSolidBmp("Data/red.bmp", 4, 4, kRed);
        WriteSolidBmp("Data/green.bmp", 4, 4, kGreen);
        WriteSolidBmp("Data/blue.bmp", 4, 4, kBlue);
        MakeDisplay();
    }
    AnimationDesc Stack() const {
        AnimationDesc desc;
        desc.layers.push_back(StillLayer("R", Picture("Data\\red.bmp"), 0, 0));
        desc.layers.push_back(StillLayer("G", Picture("Data\\green.bmp"), 2, 0));
        desc.layers.push_back(StillLayer("B", Picture("Data\\blue.bmp"), 4, 0));
        return desc;
    }
    // A member of the fixture outlives the animations and layers that are locals of a test, so the
    // cache still exists when they give their bitmaps back on destruction.
    BitmapCache cache;
};

TEST_F(SpriteStackTest, FirstLayerIsDrawnLastAndAnswersHitsFirst) {
    AnimationDesc desc = Stack();
    // Red now also covers blue's area.
    desc.layers[0].positions[0] = At(3, 0);
    SpriteAnimation animation;
    // The cache has to be set before Load, because the bitmaps are fetched while loading.
    animation.SetCache(&cache);
    animation.Load(desc, Folder());
    ASSERT_EQ(animation.LayerCount(), 3);
    animation.Draw(display, Vec2(10, 20), 0.0f);
    // With the origin at x 10, red covers 13..16, green 12..15 and blue 14..17. Pixel 12 is
    // therefore green alone, 13 is red over green, 16 is red over blue and 17 is blue alone. Row
    // 23 is the last of the four rows that start at 20.
    EXPECT_EQ(PixelAt(12, 20), kGreen);
    EXPECT_EQ(PixelAt(13, 20), kRed);
    EXPECT_EQ(PixelAt(16, 23), kRed);
    EXPECT_EQ(PixelAt(17, 20), kBlue);
    EXPECT_EQ(PixelAt(18, 20), 0);

    // Screen points: the origin is added to each layer's position.
    EXPECT_EQ(animation.HitTest(Vec2(16, 21), Vec2(10, 20), 0.0f, 1), 0) << "red over blue";
    // HitTest returns the index of the layer, so 2 is blue and 1 is green, and -1 means that no
    // layer was hit.
    EXPECT_EQ(animation.HitTest(Vec2(17, 21), Vec2(10, 20), 0.0f, 1), 2);
    EXPECT_EQ(animation.HitTest(Vec2(12, 21), Vec2(10, 20), 0.0f, 1), 1);
    EXPECT_EQ(animation.HitTest(Vec2(18, 21), Vec2(10, 20), 0.0f, 1), -1);
    EXPECT_EQ(animation.HitTest(Vec2(6, 1), Vec2(0, 0), 0.0f, 1), 0);
}

TEST_F(SpriteStackTest, BoundsAreTheUnionRelativeToTheOrigin) {
    AnimationDesc desc = Stack();
    // Halves round away from zero on both sides. Rounding to even would give 2 for 2.5, and adding
    // a half and rounding down would give -3 for -3.5.
    desc.layers[1].positions[0] = At(2.5f, -3.5f);  // rounds to (3, -4)
    // The insertion comes after the green layer was moved and shifts it from index 1 to 2, which
    // is where its own bounds are read below.
    desc.layers.insert(desc.layers.begin() + 1, LayerDesc());
    desc.layers[1].present = 0;  // an empty slot is skipped
    SpriteAnimation animation;
    animation.SetCache(&cache);
    animation.Load(desc, Folder());
    ASSERT_EQ(animation.LayerCount(), 4);
    EXPECT_EQ(animation.GetLayer(1), nullptr);

    Rect bounds;
    ASSERT_TRUE(animation.Bounds(0.0f, &bounds));
    // Right and bottom edges are inclusive, so four pixels from 0 end at 3. Red (0, 0, 3, 3),
    // green (3, -4, 6, -1) and blue (4, 0, 7, 3) together give (0, -4, 7, 3).
    EXPECT_EQ(bounds, Rect(0, -4, 7, 3));
    Rect layerBounds;
    ASSERT_TRUE(animation.GetLayer(2)->Bounds(0.0f, &layerBounds));
    EXPECT_EQ(layerBounds, Rect(3, -4, 6, -1));

    EXPECT_FALSE(animation.Bounds(-1.0f, &bounds)) << "no key yet";
    // The rectangle still held the earlier result, so this shows that a failing call clears it and
    // leaves no stale bounds behind.
    EXPECT_EQ(bounds, Rect(0, 0, 0, 0));
    SpriteAnimation none;
    EXPECT_FALSE(none.Bounds(0.0f, &bounds));
}

TEST_F(SpriteStackTest, OpacityAndMissingPositions) {
    // Half of red's full 5-bit value, 31, is 15 after rounding down, and 15 in the top five bits
    // is 0x7800. An empty opacity list means solid.
    const struct {
        std::vector<OpacityDesc> opacities;
        bool withPosition;
        uint16_t expected;
    } cases[] = {
        {{}, true, kRed},
        {{Opacity(1.0f)}, true, kRed},
        {{Opacity(0.0f)}, true, 0},
        {{Opacity(0.5f)}, true, 0x7800},  // half of red over black
        {{}, false, 0},
    };
    for (const auto& c : cases) {
        LayerDesc desc = StillLayer("R", Picture("Data\\red.bmp"), 0, 0);
        desc.opacities = c.opacities;
        // Each value needs a time of its own; without one no opacity key would be current and the
        // layer would be drawn solid.
        for (size_t i = 0; i < c.opacities.size(); ++i) {
            desc.opacityTimes.push_back(0.0f);
        }
        if (!c.withPosition) {
            desc.positions.clear();
            desc.positionTimes.clear();
        }
        SpriteLayer layer;
        layer.SetCache(&cache);
        layer.Load(desc, Folder());
        // The display is shared by all rows, so red left over from one row would hide a row that
        // wrongly draws nothing, or spoil one that expects black.
        display.Clear();
        // Draw returns true even when it leaves the picture untouched: zero opacity and a missing
        // position are ordinary states and not failures.
        EXPECT_TRUE(layer.Draw(display, Vec2(5, 5), 0.0f));
        EXPECT_EQ(PixelAt(6, 6), c.expected);
        layer.Clear();
    }
}

TEST_F(SpriteStackTest, FarPositionsAndHugeRectanglesStayInRange) {
    // Values a damaged file could hold: the edges are computed without
    // overflow and drawing and hit tests stay inside the bitmap.
    SpriteLayer layer;
    layer.SetCache(&cache);
    layer.Load(
        StillLayer("Far", PicturePart("Data\\red.bmp", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX),
                   1e20f, -1e20f),
        Folder());
    Rect bounds;
    ASSERT_TRUE(layer.Bounds(0.0f, &bounds));
    // The numbers fit a position and a size each limited to 2^30. Across, 2^30 + 2^30 - 1 is
    // exactly INT32_MAX; down, -2^30 + 2^30 - 1 is -1. Any larger limit on both would overflow the
    // right edge.
    EXPECT_EQ(bounds, Rect(1 << 30, -(1 << 30), INT32_MAX, -1));
    EXPECT_TRUE(layer.Draw(display, Vec2(0, 0), 0.0f));
    EXPECT_FALSE(layer.HitTest(Vec2(0, 0), Vec2(0, 0), 0.0f, 2));
    EXPECT_EQ(PixelAt(0, 0), 0);
    layer.Clear();
}

// An animation with every kind of layer a hit test meets: a keyed picture
// with holes, a layer sliding through half-pixel positions, a picture track
// that switches to a sub-rectangle reaching past its bitmap, an empty slot
// and a layer that has no position until 0.7 s.
AnimationDesc Awkward() {
    AnimationDesc desc;
    // The colour key 0xFF00FF is the 24-bit form of the 16-bit pixel 0xF81F that the test writes
    // on the diagonal, so those pixels are holes if transparency is honoured.
    desc.layers.push_back(StillLayer("Holes", Picture("Data\\holes.bmp", 0xFF00FF, 1), -2, 3));
    LayerDesc sliding = StillLayer("Slide", Picture("Data\\red.bmp"), 0, 0);
    // Both ends lie off the whole-pixel grid and one second leads from one to the other, so the
    // rounded offset changes many times within a loop.
    sliding.positions = {At(-3.5f, 2.5f), At(7.25f, -4.5f)};
    sliding.positionTimes = {0.0f, 1.0f};
    sliding.loopPositions = 1;
    sliding.interpolatePositions = 1;
    desc.layers.push_back(sliding);
    LayerDesc track = StillLayer("Track", Picture("Data\\green.bmp"), 6.5f, 1.5f);
    // Of columns 1..9 and rows -2..2, the 4 x 4 bitmap has only columns 1..3 and rows 0..2. The
    // rectangle spans 45 pixels, of which 9 exist.
    track.pictures.push_back(PicturePart("Data\\blue.bmp", 1, -2, 9, 2));
    track.pictureTimes.push_back(0.5f);
    desc.layers.push_back(track);
    desc.layers.emplace_back();
    desc.layers.back().present = 0;
    LayerDesc late = StillLayer("Late", Picture("Data\\blue.bmp"), -6, -6);
    late.positionTimes = {0.7f};
    desc.layers.push_back(late);
    return desc;
}

TEST_F(SpriteStackTest, QuickHitAnswersAgreeWithTheFullHitTest) {
    // 6 x 5 with key-coloured holes on a diagonal.
    std::vector<uint16_t> holes(30, kGreen);
    for (int i = 0; i < 5; ++i) {
        // Rows are stored one after another, six pixels each, so i * 6 + i is column i of row i.
        holes[static_cast<size_t>(i * 6 + i)] = 0xF81F;
    }
    WriteBmp("Data/holes.bmp", 6, 5, holes);
    SpriteAnimation animation;
    animation.SetCache(&cache);
    animation.Load(Awkward(), Folder());

    // The fixed seed repeats the engine's numbers, but the standard leaves the distributions'
    // method and the order of the two draws within a Vec2 call open. Another library or compiler
    // may therefore produce other points.
    std::mt19937 random(20240611);
    // The range reaches before the first keys, across the picture change at 0.5 and the late
    // layer's start at 0.7, and past the slide's wrap at 1.
    std::uniform_real_distribution<float> time(-0.2f, 1.6f);
    std::uniform_int_distribution<int> whole(-40, 40);
    std::uniform_int_distribution<int> quarter(-4, 4);
    std::uniform_real_distribution<float> offset(-16.0f, 20.0f);
    int rejected = 0;
    int hits = 0;
    for (int round = 0; round < 4000; ++round) {
        const float t = time(random);
        // Whole-pixel origins as the game uses, and some with fractions.
        const Vec2 origin(static_cast<float>(whole(random)) + (round % 4 == 0 ? 0.5f : 0.0f),
                          static_cast<float>(whole(random)) + (round % 8 == 1 ? 0.25f : 0.0f));
        Vec2 points[5];
        for (Vec2& point : points) {
            // Even rounds place points on a quarter-pixel grid, where exact halves occur and
            // rounding decides a hit at an edge. The remainder keeps its sign in C++, so % 14
            // gives -13..13. Odd rounds use arbitrary fractions.
            const bool quarters = round % 2 == 0;
            point = Vec2(origin.x + (quarters ? quarter(random) * 0.25f + whole(random) % 14
                                              : offset(random)),
                         origin.y + (quarters ? quarter(random) * 0.25f + whole(random) % 10
                                              : offset(random)));
        }
        // The area depends on the time alone. One value has to serve every mode, and the origin is
        // passed to MayHit later.
        const HitArea area = animation.HitAreaAt(t);
        // Before the first keys nothing can be hit; after them, a box.
        ASSERT_EQ(area.reach, t < 0.0f ? HitArea::kNowhere : HitArea::kWithinBox) << "t " << t;
        for (int mode = 0; mode <= 2; ++mode) {
            bool any = false;
            for (const Vec2& point : points) {
                const bool hit = animation.HitTest(point, origin, t, mode) >= 0;
                any = any || hit;
                hits += hit ? 1 : 0;
                // The promise runs one way: "no" from MayHit must mean that there is no hit, while
                // "yes" merely asks for the full test. A single point is passed as a span whose
                // two corners coincide.
                if (!area.MayHit(point, point, origin)) {
                    ++rejected;
                    ASSERT_FALSE(hit)
                        << "mode " << mode << " t " << t << " point " << point.x << "," << point.y
                        << " origin " << origin.x << "," << origin.y;
                }
            }
            // HitsAny has to equal the full test taken over the same five points, whichever
            // shortcut it uses.
            ASSERT_EQ(animation.HitsAny(points, 5, origin, t, mode), any)
                << "mode " << mode << " t " << t;
            // The smallest box around the five points. If the area rejects the whole box, not one
            // of the points in it may hit.
            Vec2 low = points[0];
            Vec2 high = points[0];
            for (const Vec2& point : points) {
                low = Vec2(std::min(low.x, point.x), std::min(low.y, point.y));
                high = Vec2(std::max(high.x, point.x), std::max(high.y, point.y));
            }
            if (!area.MayHit(low, high, origin)) {
                ASSERT_FALSE(any) << "a span rejected with a hit inside";
            }
        }
    }
    // Both answers occur, so the comparison means something.
    EXPECT_GT(hits, 1000);
    EXPECT_GT(rejected, 1000);
    EXPECT_FALSE(animation.HitsAny(nullptr, 0, Vec2(0, 0), 0.0f, 1));
}

TEST_F(SpriteStackTest, HitAreaMakesNoPromiseItCannotKeep) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // kAnywhere is a refusal to narrow the search and not a claim of a hit: the layers placed
    // 3.0e6 away report it although the far point misses them. One such layer is enough to widen
    // the answer for the whole animation.
    const struct {
        const char* what;
        std::vector<LayerDesc> layers;
        HitArea::Reach reach;
        bool hitsFarPoint;
    } cases[] = {
        {"no layers", {}, HitArea::kNowhere, false},
        {"no position yet",
         {[] {
             // The lambda runs on the spot, since the layer has to be changed after StillLayer
             // built it and the table accepts only an expression. Its first key is at 5, and the
             // test asks at 0.
             LayerDesc late = StillLayer("Late", Picture("Data\\red.bmp"), 0, 0);
             late.positionTimes = {5.0f};
             return late;
         }()},
         HitArea::kNowhere,
         false},
        {"bitmap missing",
         {StillLayer("Gone", Picture("Data\\none.bmp"), 0, 0)},
         HitArea::kNowhere,
         false},
        // Its offset rounds to 0 across: hit in its rows however far away.
        {"position not a number",
         {StillLayer("NaN", Picture("Data\\red.bmp"), nan, 0)},
         HitArea::kAnywhere,
         true},
        {"position far out",
         {StillLayer("Far", Picture("Data\\red.bmp"), 0, 3.0e6f)},
         HitArea::kAnywhere,
         false},
        {"one layer far out among near ones",
         {StillLayer("Near", Picture("Data\\red.bmp"), 2, 2),
          StillLayer("Far", Picture("Data\\red.bmp"), -3.0e6f, 0)},
         HitArea::kAnywhere,
         false},
        {"near",
         {StillLayer("Near", Picture("Data\\red.bmp"), 2.5f, -1.5f)},
         HitArea::kWithinBox,
         false},
    };
    // Row 1 lies within the rows 0..3 of the layer whose x is not a number, so that one is hit at
    // x 500. The near layer covers 3..6 across and is missed.
    const Vec2 far(500.0f, 1.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationDesc desc;
        desc.layers = c.layers;
        SpriteAnimation animation;
        animation.SetCache(&cache);
        animation.Load(desc, Folder());
        const HitArea area = animation.HitAreaAt(0.0f);
        EXPECT_EQ(area.reach, c.reach);
        EXPECT_EQ(animation.HitTest(far, Vec2(0, 0), 0.0f, 1) >= 0, c.hitsFarPoint);
        EXPECT_EQ(area.MayHit(far, far, Vec2(0, 0)), c.reach == HitArea::kAnywhere);
        // Points and origins far out get no promise either.
        EXPECT_EQ(area.MayHit(Vec2(2.0e6f, 0), Vec2(2.0e6f, 0), Vec2(0, 0)),
                  c.reach != HitArea::kNowhere);
        EXPECT_EQ(area.MayHit(far, far, Vec2(nan, 0)), c.reach != HitArea::kNowhere);
    }
}

TEST_F(SpriteStackTest, AnimationDurationIsTheLongestLayer) {
    AnimationDesc desc;
    // The longest layer stands in the middle, so taking the first or the last layer's duration
    // would give 1 or 0 and fail.
    for (float last : {1.0f, 2.5f, 0.0f}) {
        LayerDesc layer;
        layer.positions = {At(0, 0), At(1, 1)};
        layer.positionTimes = {0.0f, last};
        desc.layers.push_back(layer);
    }
    SpriteAnimation animation;
    animation.Load(desc, Folder());
    EXPECT_FLOAT_EQ(animation.Duration(), 2.5f);
    // An animation that was never loaded has to answer like one with no layers: duration 0, no
    // hit, and null for an index at or below 0.
    SpriteAnimation empty;
    EXPECT_EQ(empty.Duration(), 0.0f);
    EXPECT_EQ(empty.HitTest(Vec2(0, 0), Vec2(0, 0), 0.0f, 1), -1);
    EXPECT_EQ(empty.GetLayer(0), nullptr);
    EXPECT_EQ(empty.GetLayer(-1), nullptr);
}

}  // namespace

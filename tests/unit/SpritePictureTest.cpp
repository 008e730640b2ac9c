// Bitmap cache reference counts and index, progress reports, bitmap refs,
// and sprite pictures: loading, rounding, drawing, hit tests, records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gfx/Draw.h"
#include "gfx/Surface.h"
#include "sprite/BitmapCache.h"
#include "sprite/CollectionFormat.h"
#include "sprite/SpritePicture.h"
#include "support/SpriteFixture.h"
#include "util/Stream.h"

namespace {

// These three are 5-6-5 pixels: red in the top five bits, green in the middle six, blue in the low
// five.
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGreen = 0x07E0;
constexpr uint16_t kBlue = 0x001F;
// A picture takes its colour key in this 24-bit form, while the bitmap helpers and PixelAt use the
// 16-bit form below. The two constants must name the same colour, or the key would match no pixel
// of the framed bitmap.
constexpr uint32_t kMagenta = 0xFF00FF;  // 16-bit 0xF81F
constexpr uint16_t kMagentaPixel = 0xF81F;

// The empty body gives these tests a suite name of their own while they share the fixture's files,
// display and log helpers.
class BitmapCacheTest : public SpriteFixture {};

TEST_F(BitmapCacheTest, SharedBitmapIsCountedAndFreedOnLastRelease) {
    WriteSolidBmp("Data/a.bmp", 3, 2, kRed);
    BitmapCache cache;
    const String path = GamePath("Data\\a.bmp");

    ASSERT_TRUE(cache.Acquire(path));
    BitmapEntry* first = cache.Find(path);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->surface, nullptr);
    // The second Acquire finds the entry that is already there, so it raises the count from 1 to 2
    // instead of adding another entry.
    ASSERT_TRUE(cache.Acquire(path));
    EXPECT_EQ(cache.Find(path), first) << "one entry, one surface";
    EXPECT_EQ(first->refCount, 2);
    EXPECT_EQ(cache.Count(), 1);

    EXPECT_TRUE(cache.Release(path));
    ASSERT_EQ(cache.Find(path), first);
    EXPECT_EQ(first->refCount, 1);
    // This takes the count from 1 to 0 and removes the entry, so the pointer in first must not be
    // read from here on.
    EXPECT_TRUE(cache.Release(path));
    EXPECT_EQ(cache.Find(path), nullptr);
    EXPECT_EQ(cache.Count(), 0);
    // A path with no entry cannot be released, so one Release too many reports false instead of
    // driving a count below zero.
    EXPECT_FALSE(cache.Release(path));
}

TEST_F(BitmapCacheTest, IndexFindsEveryPathWhateverTheOrderOfArrival) {
    // Widths tell the bitmaps apart; "ab" has "a" as a proper prefix.
    const char* names[] = {"c", "a", "ab", "b", "B", "aa"};
    // The width is the position plus one: "c" is 1 wide, "a" 2, "ab" 3, "b" 4, "B" 5 and "aa" 6. A
    // lookup that returned a neighbour's entry would show the wrong width.
    for (int i = 0; i < 6; ++i) {
        WriteSolidBmp(std::string("Data/") + names[i] + ".bmp", i + 1, 1, kRed);
    }
    BitmapCache cache;
    for (const char* name : names) {
        ASSERT_TRUE(cache.Acquire(GamePath("Data\\") + name + ".bmp"));
    }
    // Removing one key after the six have arrived checks that the index still reaches the others.
    // "B" differs from "b" only in case and must stay, still 5 wide.
    ASSERT_TRUE(cache.Release(GamePath("Data\\b.bmp")));
    for (int i = 0; i < 6; ++i) {
        BitmapEntry* entry = cache.Find(GamePath("Data\\") + names[i] + ".bmp");
        if (std::string(names[i]) == "b") {
            EXPECT_EQ(entry, nullptr);
            continue;
        }
        ASSERT_NE(entry, nullptr) << names[i];
        ASSERT_NE(entry->surface, nullptr);
        EXPECT_EQ(entry->surface->Width(), i + 1) << names[i];
    }
    // Both strings are proper prefixes of cached paths, so a lookup that compared just the shorter
    // length would find something here.
    EXPECT_EQ(cache.Find(GamePath("Data\\")), nullptr);
    EXPECT_EQ(cache.Find(GamePath("Data\\a.bm")), nullptr);
}

TEST_F(BitmapCacheTest, FailedLoadStaysCachedAndIsNotRetried) {
    BitmapCache cache;
    const String path = GamePath("Data\\missing.bmp");
    // Acquire reports the failed load but still leaves an entry with a count of 1. The null
    // surface is what marks it as failed.
    EXPECT_FALSE(cache.Acquire(path));
    BitmapEntry* entry = cache.Find(path);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->surface, nullptr);
    EXPECT_EQ(entry->refCount, 1);

    WriteSolidBmp("Data/missing.bmp", 2, 2, kRed);  // appears too late
    // True here means that an entry was found and counted, not that there is a bitmap to draw.
    // Callers still have to check the surface for null.
    EXPECT_TRUE(cache.Acquire(path));
    EXPECT_EQ(entry->refCount, 2);
    EXPECT_EQ(entry->surface, nullptr);

    const auto log = LogMessages();
    // A single message after two Acquire calls shows that the second did not try the file again.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Error : Create Bitmap failed at Surface::LoadFromBmp(" +
                          std::string(path.CStr()) + ")");
}

// Records each report and checks it comes before the bitmap is read.
class RecordingListener : public ProgressListener {
public:
    // The listener keeps a reference, so the watched cache has to outlive it.
    explicit RecordingListener(const BitmapCache& watched) : cache(watched) {}
    void Progress(float fraction) override {
        fractions.push_back(fraction);
        // The newest entry exists with count 1 and no surface yet.
        int unloaded = 0;
        // Paths not yet requested have no entry and loaded ones have a surface, so a report sent
        // at the right moment counts exactly one path here. A report sent after the load would
        // count 0.
        for (const String& path : paths) {
            const BitmapEntry* entry = cache.Find(path);
            if (entry != nullptr && entry->surface == nullptr) {
                ++unloaded;
            }
        }
        unloadedAtReport.push_back(unloaded);
    }
    const BitmapCache& cache;
    // To be filled before the first load, since a path missing from this list is not counted.
    std::vector<String> paths;
    std::vector<float> fractions;
    // Runs parallel to fractions, with one element per report.
    std::vector<int> unloadedAtReport;
};

TEST_F(BitmapCacheTest, ProgressReportsEntriesOver122BeforeEachNewBitmap) {
    for (const char* name : {"Data/logo.bmp", "Data/p1.bmp", "Data/p2.bmp", "Data/p3.bmp"}) {
        WriteSolidBmp(name, 2, 2, kBlue);
    }
    BitmapCache cache;
    // Loaded before the listener is attached, so it gives no report but does take a place in the
    // entry count. That is why the first fraction below starts from 2 and not 1.
    ASSERT_TRUE(cache.Acquire(GamePath("Data\\logo.bmp")));
    RecordingListener listener(cache);
    listener.paths = {GamePath("Data\\p1.bmp"), GamePath("Data\\p2.bmp"), GamePath("Data\\p3.bmp")};
    cache.SetProgressListener(&listener);

    SpritePicture pictures[5];
    // The order mixes new and cached paths. p1 brings the cache to 2 entries and p2 to 3, then
    // logo and the second p2 are already there and report nothing, and p3 makes 4. Five loads
    // therefore give three reports.
    const char* names[] = {"Data\\p1.bmp", "Data\\p2.bmp", "Data\\logo.bmp", "Data\\p2.bmp",
                           "Data\\p3.bmp"};
    for (int i = 0; i < 5; ++i) {
        pictures[i].SetCache(&cache);
        ASSERT_TRUE(pictures[i].LoadBitmap(GamePath(names[i])));
    }
    cache.SetProgressListener(nullptr);

    // The vectors are compared exactly, so the expected values are built as count times constant.
    // Dividing the count by 122 could round to a different last bit.
    const std::vector<float> expected = {2 * 0.0081967208f, 3 * 0.0081967208f, 4 * 0.0081967208f};
    EXPECT_EQ(listener.fractions, expected);
    EXPECT_EQ(listener.unloadedAtReport, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(0.0081967208f, 1.0f / 122.0f);
}

TEST_F(BitmapCacheTest, RefReleasesWhatItHeldBeforeTakingAnother) {
    WriteSolidBmp("Data/a.bmp", 1, 1, kRed);
    WriteSolidBmp("Data/b.bmp", 2, 1, kRed);
    BitmapCache cache;
    BitmapRef ref(&cache);
    // Releasing an empty ref counts as success, so callers need not check IsHeld first.
    EXPECT_TRUE(ref.Release()) << "holding nothing";
    ASSERT_TRUE(ref.Acquire(GamePath("Data\\a.bmp")));
    // Taking b.bmp through the same ref gives up a.bmp. That was the only count on a.bmp, so its
    // entry disappears.
    ASSERT_TRUE(ref.Acquire(GamePath("Data\\b.bmp")));
    EXPECT_EQ(cache.Find(GamePath("Data\\a.bmp")), nullptr);
    ASSERT_NE(ref.GetSurface(), nullptr);
    EXPECT_EQ(ref.GetSurface()->Width(), 2);
    EXPECT_TRUE(ref.Release());
    EXPECT_FALSE(ref.IsHeld());
    EXPECT_EQ(ref.GetSurface(), nullptr);
    EXPECT_EQ(cache.Count(), 0);

    // A ref without a cache has nowhere to load from. Acquire must fail and leave it not held,
    // even though a.bmp exists on disk.
    BitmapRef orphan;
    EXPECT_FALSE(orphan.Acquire(GamePath("Data\\a.bmp")));
    EXPECT_FALSE(orphan.IsHeld());
}

class SpritePictureTest : public SpriteFixture {};

TEST_F(SpritePictureTest, CacheIsGivenOnceAndNeededToLoad) {
    WriteSolidBmp("Data/a.bmp", 4, 3, kRed);
    BitmapCache first;
    BitmapCache second;
    SpritePicture picture;
    // No cache has been set yet, so the load fails although the file is there.
    EXPECT_FALSE(picture.LoadBitmap(GamePath("Data\\a.bmp")));
    EXPECT_FALSE(picture.SetCache(nullptr));
    EXPECT_TRUE(picture.SetCache(&first));
    // The second cache is ignored, yet the call still returns true. The return value tells that
    // the picture has a cache, not that it took this one; GetCache and the two counts below tell
    // which.
    EXPECT_TRUE(picture.SetCache(&second));
    EXPECT_EQ(picture.GetCache(), &first);

    ASSERT_TRUE(picture.LoadBitmap(GamePath("Data\\a.bmp")));
    EXPECT_EQ(picture.Path(), GamePath("Data\\a.bmp"));
    EXPECT_EQ(picture.Width(), 4);
    EXPECT_EQ(picture.Height(), 3);
    EXPECT_EQ(first.Count(), 1);
    EXPECT_EQ(second.Count(), 0);

    // Clear drops the bitmap, path and size but keeps the cache, so the same picture can load
    // again without another SetCache.
    EXPECT_TRUE(picture.Clear());
    EXPECT_EQ(first.Count(), 0) << "Clear gives the bitmap back";
    EXPECT_TRUE(picture.Path().IsEmpty());
    EXPECT_FALSE(picture.HasSize());
    EXPECT_EQ(picture.GetCache(), &first);

    // After a failed load the path stays empty, so a non-empty path is not left behind for a
    // bitmap that could not be read.
    EXPECT_FALSE(picture.LoadBitmap(GamePath("Data\\none.bmp")));
    EXPECT_EQ(picture.GetSurface(), nullptr);
    EXPECT_TRUE(picture.Path().IsEmpty());
}

TEST(SpriteRounding, HalfAwayFromZero) {
    // Ties move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, where adding a half
    // and rounding down would give -2. Values too large for an int32_t stop at plus or minus 2^30,
    // and NaN becomes 0, because converting such floats directly is undefined in C++.
    const struct {
        float value;
        int32_t expected;
    } cases[] = {
        {2.5f, 3},
        {-2.5f, -3},
        {0.4f, 0},
        {-0.4f, 0},
        {0.49f, 0},
        {-0.49f, 0},
        {10.5f, 11},
        {-3.5f, -4},
        {0.0f, 0},
        {-0.0f, 0},
        {7.0f, 7},
        {-7.0f, -7},
        {1e20f, 1 << 30},
        {-1e20f, -(1 << 30)},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToPixel(c.value), c.expected) << c.value;
    }
}

TEST_F(SpritePictureTest, DrawsAtTheRoundedPosition) {
    WriteSolidBmp("Data/dot.bmp", 2, 2, kRed);
    BitmapCache cache;
    SpritePicture picture;
    picture.SetCache(&cache);
    ASSERT_TRUE(picture.LoadBitmap(GamePath("Data\\dot.bmp")));
    MakeDisplay();

    const struct {
        Vec2 position;
        int x, y;  // expected top-left
    } cases[] = {
        {Vec2(10.5f, 3.5f), 11, 4},
        {Vec2(0.49f, -0.49f), 0, 0},
        {Vec2(20.4f, 30.6f), 20, 31},
    };
    for (const auto& c : cases) {
        // Without this, pixels from the previous case could satisfy or spoil the checks.
        display.Clear();
        picture.Draw(display, c.position, 0, 1.0f);
        // The 2 x 2 picture must fill exactly its own square. For (10.5, 3.5) it covers x 11 to 12
        // and y 4 to 5, so (11, 4) and (12, 5) are red while (13, 4) and (11, 6) stay black.
        EXPECT_EQ(PixelAt(c.x, c.y), kRed) << c.position.x << "," << c.position.y;
        EXPECT_EQ(PixelAt(c.x + 1, c.y + 1), kRed);
        EXPECT_EQ(PixelAt(c.x + 2, c.y), 0);
        EXPECT_EQ(PixelAt(c.x, c.y + 2), 0);
        // At x = 0 there is no column to the left to look at.
        if (c.x > 0) {
            EXPECT_EQ(PixelAt(c.x - 1, c.y), 0);
        }
    }

    // (10.5, -3.5) lands at (11, -4): only the rows from y = 0 on are seen,
    // and a 2-pixel picture starting at -4 leaves nothing on screen.
    display.Clear();
    picture.Draw(display, Vec2(10.5f, -3.5f), 0, 1.0f);
    EXPECT_EQ(PixelAt(11, 0), 0);
    display.Clear();
    // -1.5 rounds to -2, so the picture covers rows -2 and -1 and still misses the screen.
    picture.Draw(display, Vec2(10.5f, -1.5f), 0, 1.0f);  // y = -2
    EXPECT_EQ(PixelAt(11, 0), 0);
    display.Clear();
    // -0.5 rounds to -1, so the picture covers rows -1 and 0. Its lower row shows at the top of
    // the screen and row 1 stays black.
    picture.Draw(display, Vec2(10.5f, -0.5f), 0, 1.0f);  // y = -1
    EXPECT_EQ(PixelAt(11, 0), kRed);
    EXPECT_EQ(PixelAt(11, 1), 0);
}

// A 4 x 4 bitmap: magenta border, green 2 x 2 centre with one blue pixel.
std::vector<uint16_t> FramedBitmap() {
    // Pixels run row by row, so (x, y) is at index y * 4 + x. The blue pixel at index 10 is (2,
    // 2); being the only one, it reveals a part that is shifted or flipped.
    std::vector<uint16_t> pixels(16, kMagentaPixel);
    pixels[1 * 4 + 1] = kGreen;
    pixels[1 * 4 + 2] = kGreen;
    pixels[2 * 4 + 1] = kGreen;
    pixels[2 * 4 + 2] = kBlue;
    return pixels;
}

TEST_F(SpritePictureTest, SubRectangleKeyAndOpacityReachTheBlit) {
    WriteBmp("Data/framed.bmp", 4, 4, FramedBitmap());
    BitmapCache cache;
    MakeDisplay();

    SpritePicture part;
    part.SetCache(&cache);
    // The right and bottom edges are inclusive: from 1 to 2 is 2 - 1 + 1 = 2 pixels each way,
    // which selects just the centre of the bitmap.
    ASSERT_TRUE(part.Set(PicturePart("Data\\framed.bmp", 1, 1, 2, 2), Folder()));
    EXPECT_EQ(part.Width(), 2);
    EXPECT_EQ(part.Height(), 2);
    part.Draw(display, Vec2(50, 60), 0, 1.0f);
    // Bitmap (1, 1) lands on the draw position itself and bitmap (2, 2) one pixel further on each
    // axis. The black neighbours show that the magenta border was not copied.
    EXPECT_EQ(PixelAt(50, 60), kGreen);
    EXPECT_EQ(PixelAt(51, 61), kBlue);
    EXPECT_EQ(PixelAt(52, 60), 0);
    EXPECT_EQ(PixelAt(49, 60), 0);

    SpritePicture keyed;
    keyed.SetCache(&cache);
    // The last argument is the transparent flag. With 1 the key colour is left out when drawing;
    // the next picture has the same key but flag 0, and draws it like any other pixel.
    ASSERT_TRUE(keyed.Set(Picture("Data\\framed.bmp", kMagenta, 1), Folder()));
    display.Clear();
    keyed.Draw(display, Vec2(0, 0), 0, 1.0f);
    EXPECT_EQ(PixelAt(0, 0), 0) << "key pixels are skipped";
    EXPECT_EQ(PixelAt(1, 1), kGreen);

    SpritePicture unkeyed;
    unkeyed.SetCache(&cache);
    ASSERT_TRUE(unkeyed.Set(Picture("Data\\framed.bmp", kMagenta, 0), Folder()));
    display.Clear();
    unkeyed.Draw(display, Vec2(0, 0), 0, 1.0f);
    EXPECT_EQ(PixelAt(0, 0), kMagentaPixel);

    display.Clear();
    // With 1 as the third argument the opacity takes effect: 0.5 must give the same pixel as Blend
    // with a weight of 32 over the black display.
    unkeyed.Draw(display, Vec2(0, 0), 1, 0.5f);
    EXPECT_EQ(PixelAt(1, 1), Blend(kGreen, 0, 32));
    display.Clear();
    // Zero opacity leaves the cleared display as it was.
    unkeyed.Draw(display, Vec2(0, 0), 1, 0.0f);
    EXPECT_EQ(PixelAt(1, 1), 0);
}

TEST_F(SpritePictureTest, InsideUsesRoundedPointAndSize) {
    WriteSolidBmp("Data/sq.bmp", 16, 16, kRed);
    BitmapCache cache;
    SpritePicture picture;
    picture.SetCache(&cache);
    ASSERT_TRUE(picture.LoadBitmap(GamePath("Data\\sq.bmp")));
    // The point is rounded first and then compared with columns and rows 0 to 15. 15.4 becomes 15
    // and is inside, 15.5 becomes 16 and is outside, -0.4 becomes 0 and -0.5 becomes -1.
    const struct {
        Vec2 point;
        bool inside;
    } cases[] = {
        {Vec2(15.4f, 0), true},  {Vec2(15.5f, 0), false}, {Vec2(-0.4f, 0), true},
        {Vec2(-0.5f, 0), false}, {Vec2(0, 15.4f), true},  {Vec2(0, 15.5f), false},
        {Vec2(0, -0.4f), true},  {Vec2(0, -0.5f), false}, {Vec2(8, 8), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(picture.IsInside(c.point), c.inside) << c.point.x << "," << c.point.y;
    }
    // A picture that never loaded has no area, so even its origin is a miss.
    SpritePicture empty;
    EXPECT_FALSE(empty.IsInside(Vec2(0, 0)));
    EXPECT_FALSE(empty.HitTest(Vec2(0, 0), 1));
}

TEST_F(SpritePictureTest, HitTestModes) {
    WriteBmp("Data/framed.bmp", 4, 4, FramedBitmap());
    BitmapCache cache;
    SpritePicture transparent;
    transparent.SetCache(&cache);
    ASSERT_TRUE(transparent.Set(Picture("Data\\framed.bmp", kMagenta, 1), Folder()));
    SpritePicture opaque;
    opaque.SetCache(&cache);
    ASSERT_TRUE(opaque.Set(Picture("Data\\framed.bmp", kMagenta, 0), Folder()));
    // Sub-rectangle (1, 1)-(3, 3): its own (0, 0) is bitmap (1, 1).
    SpritePicture part;
    part.SetCache(&cache);
    ASSERT_TRUE(part.Set(PicturePart("Data\\framed.bmp", 1, 1, 3, 3, kMagenta, 1), Folder()));

    const Vec2 keyPixel(0, 0);
    const Vec2 solidPixel(1.2f, 0.8f);  // rounds to (1, 1)
    const Vec2 outside(4, 0);
    // Mode 0 follows the transparent flag, so a key pixel is a miss with flag 1 and a hit with
    // flag 0. Mode 1 asks only whether the point is in the rectangle. Mode 2 refuses key pixels
    // whatever the flag says. Mode 3 is unknown and misses.
    const struct {
        const SpritePicture* picture;
        Vec2 point;
        bool mode0, mode1, mode2, mode3;
    } cases[] = {
        {&transparent, keyPixel, false, true, false, false},
        {&transparent, solidPixel, true, true, true, false},
        {&transparent, outside, false, false, false, false},
        {&opaque, keyPixel, true, true, false, false},
        {&opaque, solidPixel, true, true, true, false},
        {&part, Vec2(0, 0), true, true, true, false},    // bitmap (1, 1): green
        {&part, Vec2(2, 0), false, true, false, false},  // bitmap (3, 1): magenta
        {&part, Vec2(3, 0), false, false, false, false},
    };
    int row = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(c.picture->HitTest(c.point, 0), c.mode0) << "row " << row;
        EXPECT_EQ(c.picture->HitTest(c.point, 1), c.mode1) << "row " << row;
        EXPECT_EQ(c.picture->HitTest(c.point, 2), c.mode2) << "row " << row;
        EXPECT_EQ(c.picture->HitTest(c.point, 3), c.mode3) << "row " << row;
        // Negative modes miss on every row, so they need no column in the table.
        EXPECT_FALSE(c.picture->HitTest(c.point, -1));
        ++row;
    }
}

TEST_F(SpritePictureTest, SubRectangleBeyondTheBitmapStaysInsideIt) {
    WriteBmp("Data/framed.bmp", 4, 4, FramedBitmap());
    BitmapCache cache;
    MakeDisplay();
    // Reaches two pixels past every edge of the 4 x 4 bitmap.
    SpritePicture wide;
    wide.SetCache(&cache);
    // From -2 to 5 inclusive is 5 + 2 + 1 = 8 pixels, and the size keeps that value although the
    // bitmap has only four. The flag is 0 so that the magenta border can be seen below.
    ASSERT_TRUE(wide.Set(PicturePart("Data\\framed.bmp", -2, -2, 5, 5, kMagenta, 0), Folder()));
    EXPECT_EQ(wide.Width(), 8);
    wide.Draw(display, Vec2(10, 10), 0, 1.0f);
    // Bitmap (0, 0) sits where the sub-rectangle puts it: two pixels in.
    EXPECT_EQ(PixelAt(11, 11), 0);
    // Bitmap (x, y) appears at (12 + x, 12 + y), so the last bitmap pixel, (3, 3), is at (15, 15)
    // and (16, 16) is past it.
    EXPECT_EQ(PixelAt(12, 12), kMagentaPixel);
    EXPECT_EQ(PixelAt(13, 13), kGreen);
    EXPECT_EQ(PixelAt(15, 15), kMagentaPixel);
    EXPECT_EQ(PixelAt(16, 16), 0);
    // IsInside goes by the 8 x 8 size, but mode 2 needs a real pixel. Point (0, 0) maps to bitmap
    // (-2, -2), which does not exist, while (3, 3) maps to the green (1, 1).
    EXPECT_TRUE(wide.IsInside(Vec2(0, 0)));
    EXPECT_FALSE(wide.HitTest(Vec2(0, 0), 2)) << "no pixel there";
    EXPECT_TRUE(wide.HitTest(Vec2(3, 3), 2));

    SpritePicture far;
    far.SetCache(&cache);
    // This rectangle does not overlap the bitmap at all. Loading still succeeds; drawing leaves
    // the display black and the hit test finds no pixel.
    ASSERT_TRUE(far.Set(PicturePart("Data\\framed.bmp", 1000, 1000, 1010, 1010), Folder()));
    display.Clear();
    far.Draw(display, Vec2(0, 0), 0, 1.0f);
    EXPECT_EQ(PixelAt(0, 0), 0);
    EXPECT_FALSE(far.HitTest(Vec2(1, 1), 2));

    SpritePicture huge;
    huge.SetCache(&cache);
    // The true width would be 2^32, which does not fit an int32_t, so the size is held at 2^30.
    // The draw and the hit test then check that such extreme offsets do not lead to reads outside
    // the bitmap.
    ASSERT_TRUE(huge.Set(
        PicturePart("Data\\framed.bmp", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), Folder()));
    EXPECT_EQ(huge.Width(), 1 << 30);
    huge.Draw(display, Vec2(0, 0), 0, 1.0f);
    EXPECT_FALSE(huge.HitTest(Vec2(5, 5), 2));
}

// Writes each value with its lowest byte first: 7 becomes 7, 0, 0, 0. The cast to unsigned makes
// the shifts well defined for negative values too.
std::vector<uint8_t> Int32Bytes(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> bytes;
    for (int32_t v : values) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
        }
    }
    return bytes;
}

// A picture record naming `name`, then a 4-byte sentinel.
std::vector<uint8_t> PictureRecord(const std::string& name, int32_t subRectFlag) {
    std::vector<uint8_t> bytes = Int32Bytes({static_cast<int32_t>(name.size())});
    bytes.insert(bytes.end(), name.begin(), name.end());
    const auto rest = Int32Bytes({static_cast<int32_t>(kMagenta), 7, subRectFlag});
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    if (subRectFlag == 1) {
        // The stored order differs from that of Rect: the first two values become its last two
        // arguments, so 3, 2, 1, 0 reads back as Rect(1, 0, 3, 2).
        const auto rect = Int32Bytes({3, 2, 1, 0});
        bytes.insert(bytes.end(), rect.begin(), rect.end());
    }
    const auto sentinel = Int32Bytes({0x5A5A5A5A});
    bytes.insert(bytes.end(), sentinel.begin(), sentinel.end());
    return bytes;
}

TEST_F(SpritePictureTest, ReadsARecordAndStaysInStepWhenTheBitmapIsMissing) {
    WriteSolidBmp("Data/a.bmp", 4, 4, kRed);
    BitmapCache cache;

    struct Case {
        const char* name;
        int32_t subRectFlag;
        bool loads;
        bool hasSurface;
    };
    // The order matters. The third case fails and leaves an entry without a surface, which the
    // fourth then finds; swapped or run alone, the fourth would fail as well.
    const Case cases[] = {
        {"Data\\a.bmp", 1, true, true},
        {"Data\\a.bmp", 2, true, true},  // only exactly 1 means a rectangle follows
        {"Data\\gone.bmp", 1, false, false},
        // The failed entry is cached: a second reader takes it without
        // another attempt, holding no surface.
        {"Data\\gone.bmp", 1, true, false},
    };
    for (const Case& c : cases) {
        const auto bytes = PictureRecord(c.name, c.subRectFlag);
        MemoryInStream in(bytes.data(), bytes.size());
        SpritePicture picture;
        picture.SetCache(&cache);
        EXPECT_EQ(picture.ReadFromStream(in, Folder()), c.loads) << c.name;
        int32_t sentinel = 0;
        // Reading the sentinel right after the record proves that the stream stands at its end. In
        // the failing case this means the rectangle was consumed too, so a caller can go on to the
        // next record.
        ASSERT_TRUE(ReadInt32(in, &sentinel));
        EXPECT_EQ(sentinel, 0x5A5A5A5A) << "the whole record was read";
        EXPECT_EQ(picture.GetSurface() != nullptr, c.hasSurface) << c.name;
        if (c.loads) {
            EXPECT_EQ(picture.ColorKey(), Color(kMagenta));
            EXPECT_EQ(picture.Transparent(), 7);
            ASSERT_EQ(picture.SubRect() != nullptr, c.subRectFlag == 1);
            if (picture.SubRect() != nullptr) {
                EXPECT_EQ(*picture.SubRect(), Rect(1, 0, 3, 2));
            }
        } else {
            EXPECT_EQ(picture.SubRect(), nullptr) << "a failed picture is left cleared";
            EXPECT_EQ(picture.Transparent(), 0);
            EXPECT_TRUE(picture.Path().IsEmpty());
        }
        picture.Clear();
    }
    const auto log = LogMessages();
    const std::string expected = "Error : Can't load bmp in SpritePicture::ReadFromStream:" +
                                 std::string(GamePath("Data\\gone.bmp").CStr());
    // Counts this one message instead of checking the log's size, because the failed load may log
    // lines of its own. The cached retry must not add a second copy.
    EXPECT_EQ(std::count(log.begin(), log.end(), expected), 1);

    // A record cut short fails without touching the cache.
    const auto full = PictureRecord("Data\\a.bmp", 1);
    // Taken as a baseline because the failed entry for gone.bmp may still be cached at this point.
    const int cached = cache.Count();
    // The condition leaves out the sentinel and the complete record. The name has 10 bytes, so the
    // buffer holds 4 + 10 + 12 + 16 + 4 = 46 and the cuts run from 0 to 41; at 42 the record would
    // be whole.
    for (size_t cut = 0; cut + 4 < full.size(); ++cut) {
        MemoryInStream in(full.data(), cut);
        SpritePicture picture;
        picture.SetCache(&cache);
        EXPECT_FALSE(picture.ReadFromStream(in, Folder())) << cut;
        picture.Clear();
    }
    EXPECT_EQ(cache.Count(), cached);
}

}  // namespace

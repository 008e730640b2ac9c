// Checks the built Data folder against what the game's code asks of it:
// every object, animation and layer the screens and the heads-up display
// use, menus with one layer per item, frames that hide text outside their
// windows, the fonts' strips and the bitmap files the collection names.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "font/BitmapFont.h"
#include "game/StageFormat.h"
#include "gfx/Surface.h"
#include "sprite/BitmapCache.h"
#include "sprite/CollectionFormat.h"
#include "sprite/SpriteCollection.h"
#include "util/Stream.h"

namespace fs = std::filesystem;

namespace {

const std::string kGameDir = ZARNOTH_GAME_DIR;
const std::string kData = kGameDir + "/Data/";

// The collection loaded once, with its bitmaps, as the load screen does.
class BuiltData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sprites = new SpriteCollection;
        cache = new BitmapCache;
        sprites->SetCache(cache);
        FileInStream in;
        loaded =
            in.Open((kData + "Shooting.gan").c_str()) &&
            sprites->LoadFromStream(in, (kData + "Shooting.gan").c_str(), (kGameDir + "/").c_str());
        ReadCollectionFile((kData + "Shooting.gan").c_str(), &desc);
    }
    static void TearDownTestSuite() {
        delete sprites;
        delete cache;
    }
    void SetUp() override {
        ASSERT_TRUE(loaded) << "the build did not make " << kData << "Shooting.gan";
    }

    static SpriteAnimation* Anim(int object, int index) {
        SpriteObj* o = sprites->GetObject(object);
        return o ? o->GetAnimation(index) : nullptr;
    }
    static int Layers(int object, int index) {
        SpriteAnimation* a = Anim(object, index);
        return a ? a->LayerCount() : -1;
    }
    // The first layer of an animation hit at a point (picture mode 0), or -1.
    static int Hit(int object, int index, float x, float y, float time) {
        return Anim(object, index)->HitTest(Vec2(x, y), Vec2(0, 0), time, 0);
    }
    static int StageCount() {
        StageFileDesc stages;
        if (!fs::exists(kData + "Game.stg"))
            return 5;  // planned until the stage data exists
        if (!ReadStageFile((kData + "Game.stg").c_str(), &stages))
            return -1;
        return static_cast<int>(stages.stages.size());
    }

    static SpriteCollection* sprites;
    static BitmapCache* cache;
    static CollectionDesc desc;
    static bool loaded;
};
SpriteCollection* BuiltData::sprites = nullptr;
BitmapCache* BuiltData::cache = nullptr;
CollectionDesc BuiltData::desc;
bool BuiltData::loaded = false;

TEST_F(BuiltData, EveryPictureNamesALoadableBitmapAndFitsInIt) {
    std::map<std::string, std::pair<int, int>> sizes;
    int pictures = 0;
    for (const ObjectDesc& o : desc.objects) {
        for (const AnimationDesc& a : o.animations) {
            for (const LayerDesc& l : a.layers) {
                for (const PictureDesc& p : l.pictures) {
                    if (!p.present)
                        continue;
                    ++pictures;
                    std::string name(p.bitmap.CStr());
                    if (!sizes.count(name)) {
                        Surface s;
                        ASSERT_TRUE(s.LoadFromBmp((kGameDir + "/" + name).c_str())) << name;
                        sizes[name] = {s.Width(), s.Height()};
                    }
                    ASSERT_EQ(p.subRectFlag, 1) << name;
                    auto [w, h] = sizes[name];
                    EXPECT_TRUE(p.left >= 0 && p.top >= 0 && p.left <= p.right &&
                                p.top <= p.bottom && p.right < w && p.bottom < h)
                        << name << " rect " << p.left << "," << p.top << "," << p.right << ","
                        << p.bottom;
                }
            }
        }
    }
    EXPECT_GT(pictures, 100);
    // The load screen's bar grows by 1/122 per bitmap after the logo: at
    // most 121 files keep it within its outline.
    EXPECT_LE(sizes.size(), 121u);
    EXPECT_EQ(cache->Count(), static_cast<int>(sizes.size()));
}

TEST_F(BuiltData, FrontEndMenusHaveOneLayerPerItem) {
    const int stages = StageCount();
    ASSERT_GT(stages, 0);
    struct Menu {
        const char* name;
        int first, last;  // the six item animations
        int items;
    };
    const Menu menus[] = {
        {"main", 4, 9, 6},
        {"level with a saved game", 12, 17, 2 + stages},
        {"level without", 18, 23, 1 + stages},
        {"about", 27, 32, 3},
        {"help", 36, 41, 3},
        {"high scores", 47, 52, 3},
        {"options", 55, 60, 6},
    };
    for (const Menu& m : menus) {
        for (int i = m.first; i <= m.last; ++i) {
            EXPECT_EQ(Layers(30, i), m.items) << m.name << " animation " << i;
        }
        // Items open at distinct places inside the screen, so keys and the
        // stylus can reach each one.
        SpriteAnimation* open = Anim(30, m.first + 2);
        ASSERT_NE(open, nullptr);
        std::set<std::pair<int, int>> corners;
        for (int i = 0; i < open->LayerCount(); ++i) {
            Rect r;
            ASSERT_TRUE(open->GetLayer(i)->Bounds(1.0f, &r)) << m.name << " item " << i;
            EXPECT_TRUE(r.Left() >= 0 && r.Top() >= 0 && r.Right() < 240 && r.Bottom() < 320)
                << m.name << " item " << i;
            EXPECT_TRUE(corners.insert({r.Left(), r.Top()}).second) << m.name << " item " << i;
            EXPECT_EQ(
                open->HitTest(Vec2((r.Left() + r.Right()) / 2.0f, (r.Top() + r.Bottom()) / 2.0f),
                              Vec2(0, 0), 1.0f, 0),
                i)
                << m.name << " item " << i << " is not hit at its centre";
        }
        // Opening and closing take time, so items visibly slide or fade.
        EXPECT_GT(Anim(30, m.first)->Duration(), 0.1f) << m.name;
        EXPECT_GT(Anim(30, m.last)->Duration(), 0.1f) << m.name;
    }
    for (int cursor : {10, 24, 33, 42, 53, 61, 70})
        EXPECT_GE(Layers(30, cursor), 1) << cursor;
    // The screens that draw their own rows: backdrop, plates, check mark,
    // and two device tabs in each look.
    for (int art : {62, 63, 64, 65, 66, 69}) {
        EXPECT_GE(Layers(30, art), 1) << art;
    }
    EXPECT_EQ(Layers(30, 67), 2);
    EXPECT_EQ(Layers(30, 68), 2);
    // The quit menu: its items, their chosen look layer for layer, a cursor.
    EXPECT_EQ(Layers(28, 6), 2);
    EXPECT_EQ(Layers(28, 7), 2);
    EXPECT_GE(Layers(28, 8), 1);
    for (int background : {3, 11, 25, 26, 34, 35, 43, 44, 45, 46, 54}) {
        EXPECT_GE(Layers(30, background), 1) << background;
    }
    float title = Anim(30, 2)->Duration();
    EXPECT_GE(title, 2.0f);
    EXPECT_LE(title, 10.0f);
}

TEST_F(BuiltData, TextFramesHideEverythingOutsideTheirWindow) {
    // Frame animation, text rectangle (the text starts at its bottom edge).
    struct Frame {
        int anim;
        Rect text;
    };
    for (const Frame& f : {Frame{26, Rect(27, 62, 212, 256)}, Frame{35, Rect(22, 62, 217, 256)},
                           Frame{46, Rect(27, 62, 212, 256)}}) {
        // The window: no frame pixel over the text (its outline reaches one
        // pixel beyond).
        for (int y = f.text.Top(); y < f.text.Bottom(); y += 7) {
            for (int x = f.text.Left() - 1; x <= f.text.Right(); x += 5) {
                ASSERT_EQ(Hit(30, f.anim, float(x), float(y), 0.0f), -1)
                    << f.anim << " at " << x << "," << y;
            }
        }
        // Just above and below the window the frame covers the text.
        for (int x = f.text.Left(); x <= f.text.Right(); x += 5) {
            EXPECT_EQ(Hit(30, f.anim, float(x), float(f.text.Top() - 1), 0.0f), 0)
                << f.anim << " x " << x;
            EXPECT_EQ(Hit(30, f.anim, float(x), float(f.text.Bottom()), 0.0f), 0)
                << f.anim << " x " << x;
            EXPECT_EQ(Hit(30, f.anim, float(x), float(f.text.Bottom() + 40), 0.0f), 0)
                << f.anim << " x " << x;
        }
    }
}

TEST_F(BuiltData, NameEntryOverlayLeavesKeyboardAndNameFieldVisible) {
    // Keyboard (9, 85)-(230, 256) and name field (15, 61)-(210, 80).
    for (int y = 61; y <= 256; y += 3) {
        for (int x = 9; x <= 231; x += 3) {
            ASSERT_EQ(Hit(30, 43, float(x), float(y), 0.5f), -1) << x << "," << y;
        }
    }
}

TEST_F(BuiltData, HeadsUpDisplayFitsTheGamesLayout) {
    ASSERT_GE(sprites->GetObject(26)->AnimationCount(), 4);
    // The frame, drawn with the energy as its clock over the segments the
    // game drew (its whole part, 2 pixels each from x 95 at y 303..309),
    // lets those show through and covers the rest of the bar's slot, so
    // nothing of the playfield shows in the bar.
    for (float energy : {0.0f, 0.5f, 9.5f, 15.0f, 29.99f, 30.0f}) {
        const int drawnUpTo = 95 + 2 * static_cast<int>(energy);  // first x not drawn
        for (int y = 301; y <= 311; ++y) {
            for (int x = 93; x <= 156; ++x) {
                const bool segment = y >= 303 && y <= 309 && x >= 95 && x < drawnUpTo;
                ASSERT_EQ(Hit(26, 0, float(x), float(y), energy) == -1, segment)
                    << "energy " << energy << " at " << x << "," << y;
            }
        }
    }
    // The segment's colour changes at clocks 0, 0.2, 0.4 and 0.6, from red
    // to green; each segment is 2 pixels wide so 30 of them fill x 95..154.
    SpriteLayer* segment = Anim(26, 3)->GetLayer(0);
    auto colourAt = [&](float t) -> uint16_t {
        SpritePicture* p = segment->PictureAt(t);
        if (!p || !p->GetSurface() || !p->SubRect())
            return 0;
        EXPECT_EQ(p->Width(), 2);
        return p->GetSurface()->PixelAt(p->SubRect()->Left(), p->SubRect()->Top() + 3);
    };
    auto red = [](uint16_t p) { return (p >> 11) & 31; };
    auto green = [](uint16_t p) { return (p >> 5) & 63; };
    uint16_t band[4] = {colourAt(0.0f), colourAt(0.2f), colourAt(0.4f), colourAt(0.6f)};
    EXPECT_GT(red(band[0]), 24u);
    EXPECT_LT(green(band[0]), 32u);
    EXPECT_GT(green(band[3]), 48u);
    EXPECT_LT(red(band[3]), 16u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(green(band[i + 1]), green(band[i])) << "band " << i;
        EXPECT_NE(band[i + 1], band[i]) << "band " << i;
    }
    EXPECT_EQ(colourAt(0.7f), band[3]);
    Rect bomb;
    ASSERT_TRUE(Anim(26, 2)->Bounds(0.0f, &bomb));
    EXPECT_LE(bomb.Width(), 15);  // icons are 15 pixels apart
}

TEST_F(BuiltData, BannersEffectsDigitsAndBackgrounds) {
    ASSERT_GE(sprites->GetObject(28)->AnimationCount(), 7);
    EXPECT_GE(Anim(28, 2)->Duration(), 15.0f);  // the ending
    Rect r;
    EXPECT_TRUE(Anim(28, 3)->Bounds(1.0f, &r));  // the warning shows from 1.0 s
    EXPECT_TRUE(Anim(28, 3)->Bounds(2.69f, &r));
    // The quit menu: layer 0 quits, layer 1 resumes, each hit at its centre.
    SpriteAnimation* quit = Anim(28, 6);
    ASSERT_EQ(quit->LayerCount(), 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(quit->GetLayer(i)->Bounds(0.0f, &r));
        EXPECT_EQ(quit->HitTest(Vec2((r.Left() + r.Right()) / 2.0f, (r.Top() + r.Bottom()) / 2.0f),
                                Vec2(0, 0), 0.0f, 0),
                  i);
    }
    ASSERT_GE(sprites->GetObject(29)->AnimationCount(), 2);

    SpriteObj* digits = sprites->GetObject(String("NUMERIC"));
    ASSERT_NE(digits, nullptr);
    ASSERT_GE(digits->AnimationCount(), 10);
    for (int d = 0; d < 10; ++d) {
        ASSERT_TRUE(digits->GetAnimation(d)->Bounds(0.0f, &r)) << d;
        EXPECT_LE(r.Width(), 14) << d;  // digits are drawn 14 pixels apart
    }

    SpriteObj* bg = sprites->GetObject(String("BG"));
    ASSERT_NE(bg, nullptr);
    ASSERT_GE(bg->AnimationCount(), StageCount());
    for (int i = 0; i < bg->AnimationCount(); ++i) {
        SpriteAnimation* a = bg->GetAnimation(i);
        // Layers scroll downward and loop; at least two speeds (parallax).
        std::set<float> speeds;
        for (int l = 0; l < a->LayerCount(); ++l) {
            SpriteLayer* layer = a->GetLayer(l);
            Vec2 p0, p1;
            ASSERT_TRUE(layer->PositionAt(0.0f, &p0) && layer->PositionAt(0.5f, &p1))
                << i << " " << l;
            EXPECT_GT(p1.y, p0.y) << "background " << i << " layer " << l
                                  << " does not scroll down";
            speeds.insert(std::round((p1.y - p0.y) * 100) / 100);
        }
        EXPECT_GE(speeds.size(), 2u) << "background " << i;
        // Seamless: the screen is covered at every moment of the loop.
        for (float t : {0.0f, 1.7f, 5.3f, 13.9f}) {
            for (int y : {0, 100, 200, 319}) {
                EXPECT_NE(a->HitTest(Vec2(5, float(y)), Vec2(0, 0), t, 1), -1)
                    << i << " t " << t << " y " << y;
            }
        }
    }
}

TEST(BuiltFonts, StripsHoldEveryGlyphInItsCell) {
    BitmapFont light, black;
    ASSERT_TRUE(light.Load((kData + "FONT.BMP").c_str(), Color(0x000000)));
    ASSERT_TRUE(black.Load((kData + "FONTBLACK.BMP").c_str(), Color(0xFFFFFF)));
    for (BitmapFont* f : {&light, &black}) {
        ASSERT_GE(f->Image()->Width(), 798);
        ASSERT_GE(f->Image()->Height(), 20);
    }
    const uint16_t yellow = Color(0xFFFF00).ToPixel();
    for (int code = 33; code <= 126; ++code) {
        const Rect& cell = light.Glyph(code);
        int inked = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = cell.Left(); x < cell.Right(); ++x) {
                uint16_t p = light.Image()->PixelAt(x, y);
                inked += p != 0;
                ASSERT_NE(p, yellow) << "the text panels' key colour in glyph " << char(code);
                uint16_t b = black.Image()->PixelAt(x, y);
                ASSERT_TRUE(b == 0 || b == 0xFFFF) << "outline font pixel " << x << "," << y;
                // The outline font covers the glyph's solid part.
                if (b == 0) {
                    EXPECT_NE(p, 0) << char(code) << " at " << x << "," << y;
                }
            }
        }
        EXPECT_GT(inked, 0) << "glyph " << char(code) << " is empty";
    }
    // The space is blank in both.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(light.Image()->PixelAt(x, y), 0);
    }
}

TEST(BuiltFonts, CompanyLogoLeavesRoomForTheProgressBar) {
    Surface logo;
    ASSERT_TRUE(logo.LoadFromBmp((kData + "COMPANYLOGO.BMP").c_str()));
    ASSERT_EQ(logo.Width(), 240);
    ASSERT_EQ(logo.Height(), 320);
    int lit = 0;
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            if (y >= 238 && y <= 245 && x >= 68 && x <= 172) {
                ASSERT_EQ(logo.PixelAt(x, y), 0) << x << "," << y;
            }
            lit += logo.PixelAt(x, y) != 0;
        }
    }
    EXPECT_GT(lit, 2000);
}

TEST(BuiltFiles, SmallPalettesUseThePackedLayout) {
    // Reserved header fields mark the packed layout; a bitmap with at most
    // 256 colours must use it, a richer one the plain layout.
    int packed = 0;
    for (const auto& entry : fs::directory_iterator(kData)) {
        std::string ext = entry.path().extension().string();
        if (ext != ".bmp" && ext != ".BMP")
            continue;
        std::vector<uint8_t> bytes;
        {
            FileInStream in(entry.path().string().c_str());
            uint8_t buf[65536];
            int n;
            while ((n = in.Read(buf, sizeof buf)) > 0)
                bytes.insert(bytes.end(), buf, buf + n);
        }
        ASSERT_GT(bytes.size(), 54u);
        bool isPacked = bytes[6] | bytes[7] | bytes[8] | bytes[9];
        Surface s;
        ASSERT_TRUE(s.LoadFromBmpMemory(bytes.data(), bytes.size()));
        std::set<uint16_t> colours;
        for (int y = 0; y < s.Height(); ++y) {
            for (int x = 0; x < s.Width(); ++x)
                colours.insert(s.PixelAt(x, y));
        }
        EXPECT_EQ(isPacked, colours.size() <= 256)
            << entry.path() << " has " << colours.size() << " colours";
        packed += isPacked;
    }
    EXPECT_GT(packed, 3);
}

}  // namespace

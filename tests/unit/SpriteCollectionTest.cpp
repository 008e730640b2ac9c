// The sprite collection file: writer and loader round trip, lookups, the
// duplicate-name rule, header failures, bodies that are cut short or hold
// impossible counts, missing bitmaps, reference counts across reloads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/Surface.h"
#include "sprite/BitmapCache.h"
#include "sprite/CollectionWriter.h"
#include "sprite/SpriteCollection.h"
#include "support/SpriteFixture.h"
#include "util/Stream.h"

namespace {

// 16-bit 5-6-5 fills for the test bitmaps. The tests here look at sizes, slots and reference
// counts and do not compare these colours.
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGreen = 0x07E0;

// Little-endian bytes built field by field, for crafted files.
class Bytes {
public:
    // The value is made unsigned before the shift so that a negative number gives its two's
    // complement bytes: -1 becomes four bytes of 0xFF and 24 becomes 24, 0, 0, 0. Returning the
    // object lets a whole file be written as one chain of calls.
    Bytes& Int(int32_t v) {
        for (int i = 0; i < 4; ++i) {
            data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        }
        return *this;
    }
    Bytes& Float(float f) {
        int32_t bits;
        std::memcpy(&bits, &f, 4);
        return Int(bits);
    }
    // Adds no length, so a test can put a length in front that does not match the text.
    Bytes& Raw(const std::string& s) {
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    // Strings are stored as a 32-bit length followed by the characters, without a closing zero.
    Bytes& Str(const std::string& s) { return Int(static_cast<int32_t>(s.size())).Raw(s); }
    // The magic text is 24 characters long, so the header takes 4 + 24 bytes and the version
    // another 4. The default of 1 is the version that loads.
    Bytes& Header(int32_t version = 1) { return Str("KESTROM_SPRITECOLLECTION").Int(version); }
    std::vector<uint8_t> data;
};

std::vector<uint8_t> Written(const CollectionDesc& desc) {
    MemoryOutStream out;
    EXPECT_TRUE(WriteCollection(out, desc));
    return out.Bytes();
}

class SpriteCollectionTest : public SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        // The ship is 8 x 6 so that the sub-rectangle used in the fixture, columns 1..4 and rows
        // 2..5, lies wholly inside it and ends on its last row.
        WriteSolidBmp("Data/ship.bmp", 8, 6, kRed);
        WriteSolidBmp("Data/fire.bmp", 2, 2, kGreen);
        WriteSolidBmp("Data/bg.bmp", 4, 4, kGreen);
    }

    // Ship (two animations), an absent slot, "BG" with animations a, b, a,
    // c, and "bg".
    static CollectionDesc Fixture() {
        CollectionDesc desc;

        ObjectDesc ship;
        ship.name = "Ship";
        AnimationDesc fly;
        fly.name = "fly";
        LayerDesc body;
        body.name = "Body";
        // Slot 0 has a sub-rectangle, slot 1 uses the whole bitmap and slot 2 is absent, so the
        // three forms a picture can take in the file follow each other directly. A misread of one
        // would shift the next.
        body.pictures = {PicturePart("Data\\ship.bmp", 1, 2, 4, 5, 0xFF00FF, 1),
                         Picture("Data\\fire.bmp")};
        body.pictures.push_back(PictureDesc());
        body.pictures.back().present = 0;
        body.pictureTimes = {0.0f, 0.5f, 1.0f};
        PositionDesc p0, p1, gap;
        p0.x = 1.5f;
        p0.y = -2.0f;
        p1.x = 11.5f;
        p1.y = 8.0f;
        // The absent value still has a time, 2, which makes the position track longer than the
        // values it can show.
        gap.present = 0;
        body.positions = {p0, p1, gap};
        body.positionTimes = {0.0f, 1.0f, 2.0f};
        OpacityDesc o0;
        o0.value = 0.25f;
        body.opacities = {o0};
        body.opacityTimes = {0.0f};
        body.loopPictures = 1;
        body.loopPositions = 0;
        body.interpolatePositions = 1;
        body.loopOpacity = 1;
        body.interpolateOpacity = 0;
        fly.layers.push_back(body);
        // The absent layer sits between two present ones, so the test can see that the index of
        // the later one does not move.
        fly.layers.push_back(LayerDesc());
        fly.layers.back().present = 0;
        fly.layers.push_back(StillLayer("G1", Picture("Data\\fire.bmp"), 3, 4));
        ship.animations.push_back(fly);
        AnimationDesc boom;
        boom.name = "boom";
        boom.layers.push_back(LayerDesc());  // a layer with empty tracks
        boom.layers.back().name = "Empty";
        ship.animations.push_back(boom);
        desc.objects.push_back(ship);

        ObjectDesc absent;
        // An absent object is followed by two present ones for the same reason: their indices have
        // to count the empty slot.
        absent.present = 0;
        desc.objects.push_back(absent);

        ObjectDesc bg;
        bg.name = "BG";
        for (const char* name : {"a", "b", "a", "c"}) {
            AnimationDesc animation;
            animation.name = name;
            // Layer names tell the two a's apart.
            const char* layerName = bg.animations.size() == 2 ? "second" : "first";
            animation.layers.push_back(StillLayer(layerName, Picture("Data\\bg.bmp"), 0, 0));
            bg.animations.push_back(animation);
        }
        desc.objects.push_back(bg);

        ObjectDesc lower;
        // Differs from "BG" in case only and has no animations, so the lookups can tell the two
        // apart by pointer and by count.
        lower.name = "bg";
        desc.objects.push_back(lower);
        return desc;
    }

    // Loads the fixture from a file written by the writer.
    void LoadFixture(SpriteCollection* sprites) {
        ASSERT_TRUE(WriteCollectionFile(GamePath("Data\\Shooting.gan"), Fixture()));
        // The cache is set first, because pictures fetch their bitmaps from it while the file is
        // being loaded.
        sprites->SetCache(&cache);
        ASSERT_TRUE(sprites->LoadFromFile(GamePath("Data\\Shooting.gan")));
    }

    // What the tests compare to see that a failed load changed nothing.
    struct Snapshot {
        int count;
        // The objects are compared by address. A loader that threw the sprites away and rebuilt
        // equal ones would normally show up here, where a comparison of names would miss it.
        SpriteObj* first;
        SpriteAnimation* fly;
        int cached;
    };
    Snapshot Take(const SpriteCollection& sprites) const {
        SpriteObj* first = sprites.GetObject(0);
        // Object 0 can be missing, for example when nothing is loaded, so it is checked before its
        // animation is looked up.
        return {sprites.ObjectCount(), first,
                first != nullptr ? first->GetAnimation(String("fly")) : nullptr, cache.Count()};
    }
    void ExpectSame(const Snapshot& before, const SpriteCollection& sprites) const {
        const Snapshot now = Take(sprites);
        EXPECT_EQ(now.count, before.count);
        EXPECT_EQ(now.first, before.first);
        EXPECT_EQ(now.fly, before.fly);
        EXPECT_EQ(now.cached, before.cached);
    }

    // Being a member, the cache outlives the collections that are locals of a test and give their
    // bitmaps back when destroyed.
    BitmapCache cache;
};

TEST_F(SpriteCollectionTest, WrittenFixtureLoadsBackToTheSameSprites) {
    SpriteCollection sprites;
    LoadFixture(&sprites);

    ASSERT_EQ(sprites.ObjectCount(), 4);
    SpriteObj* ship = sprites.GetObject(0);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->Name(), "Ship");
    ASSERT_EQ(ship->AnimationCount(), 2);
    EXPECT_EQ(ship->AnimationName(1), "boom");
    SpriteAnimation* fly = ship->GetAnimation(0);
    // Index and name have to lead to the same object, so pointers are compared and not contents.
    ASSERT_EQ(fly, ship->GetAnimation(String("fly")));
    ASSERT_EQ(fly->LayerCount(), 3);
    EXPECT_EQ(fly->GetLayer(1), nullptr);

    const SpriteLayer* body = fly->GetLayer(0);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Name(), "Body");
    ASSERT_EQ(body->PictureCount(), 3);
    const SpritePicture* part = body->GetPicture(0);
    ASSERT_NE(part, nullptr);
    ASSERT_NE(part->GetSurface(), nullptr);
    EXPECT_EQ(part->Path(), GamePath("Data\\ship.bmp"));
    EXPECT_EQ(part->ColorKey(), Color(0xFF00FFu));
    EXPECT_EQ(part->Transparent(), 1);
    ASSERT_NE(part->SubRect(), nullptr);
    EXPECT_EQ(*part->SubRect(), Rect(1, 2, 4, 5));
    // Edges are inclusive, so columns 1..4 are 4 pixels wide. The whole bitmap would have given 8.
    EXPECT_EQ(part->Width(), 4);
    // Without a sub-rectangle in the file the pointer is null, and the width is that of the
    // bitmap, 2.
    EXPECT_EQ(body->GetPicture(1)->SubRect(), nullptr);
    EXPECT_EQ(body->GetPicture(1)->Width(), 2);
    EXPECT_EQ(body->GetPicture(2), nullptr);
    EXPECT_EQ(body->LoopPictures(), 1);
    EXPECT_EQ(body->LoopPositions(), 0);
    EXPECT_EQ(body->InterpolatePositions(), 1);
    EXPECT_EQ(body->LoopOpacity(), 1);
    EXPECT_EQ(body->InterpolateOpacity(), 0);
    // Keys are at 0, 0.5 and 1, so slot 1 is current at 0.6. At 1.1 the loop of length 1 is back
    // at 0.1, which is slot 0.
    EXPECT_EQ(body->PictureAt(0.6f), body->GetPicture(1));
    EXPECT_EQ(body->PictureAt(1.1f), part) << "the picture track loops";
    Vec2 position;
    ASSERT_TRUE(body->PositionAt(0.5f, &position));
    // Halfway from (1.5, -2) to (11.5, 8): 1.5 + 5 = 6.5 and -2 + 5 = 3.
    EXPECT_FLOAT_EQ(position.x, 6.5f);
    EXPECT_FLOAT_EQ(position.y, 3.0f);
    // Positions do not loop, so at 2.5 the last key is current and its slot is empty. The value of
    // the key before it is not used instead.
    EXPECT_FALSE(body->PositionAt(2.5f, &position)) << "absent position slot";
    float opacity = 0.0f;
    ASSERT_TRUE(body->OpacityAt(0.7f, &opacity));
    EXPECT_FLOAT_EQ(opacity, 0.25f);
    // The position track decides with its time of 2, although the slot at that time is absent: the
    // times alone set the duration.
    EXPECT_FLOAT_EQ(fly->Duration(), 2.0f);
    EXPECT_EQ(fly->GetLayer(2)->Name(), "G1");

    EXPECT_EQ(sprites.GetObject(1), nullptr) << "absent slot";
    EXPECT_EQ(sprites.GetObject(2)->Name(), "BG") << "later indices unchanged";

    // Both the ship and the fire bitmap are cached once each.
    EXPECT_EQ(cache.Count(), 3);
    // Fire is used twice, by slot 1 of "Body" and by the layer "G1", and each use counts.
    EXPECT_EQ(cache.Find(GamePath("Data\\fire.bmp"))->refCount, 2);
}

TEST_F(SpriteCollectionTest, EmptyLayerLoadsAndDrawsNothing) {
    SpriteCollection sprites;
    LoadFixture(&sprites);
    const SpriteAnimation* boom = sprites.GetObject(0)->GetAnimation(String("boom"));
    ASSERT_NE(boom, nullptr);
    ASSERT_EQ(boom->LayerCount(), 1);
    EXPECT_EQ(boom->GetLayer(0)->Name(), "Empty");
    EXPECT_EQ(boom->Duration(), 0.0f);
    MakeDisplay();
    // Having nothing to draw is a success. The loops below go over the 240 x 320 display pixel by
    // pixel to show that it stayed black.
    EXPECT_TRUE(boom->Draw(display, Vec2(0, 0), 0.0f));
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            ASSERT_EQ(PixelAt(x, y), 0);
        }
    }
    Rect bounds;
    // With no picture and no position there is no area, which is reported as false.
    EXPECT_FALSE(boom->Bounds(0.0f, &bounds));
}

TEST_F(SpriteCollectionTest, LookupsByIndexAndName) {
    SpriteCollection sprites;
    LoadFixture(&sprites);
    SpriteObj* bg = sprites.GetObject(String("BG"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg, sprites.GetObject(2));
    EXPECT_EQ(sprites.GetObject(String("bg")), sprites.GetObject(3)) << "case matters";
    // A shorter and a longer name both fail, so the comparison covers the whole name and not a
    // common start.
    EXPECT_EQ(sprites.GetObject(String("B")), nullptr);
    EXPECT_EQ(sprites.GetObject(String("BGX")), nullptr);
    EXPECT_EQ(sprites.GetObject(String("")), nullptr) << "empty slots are skipped";
    EXPECT_EQ(sprites.GetObject(-1), nullptr);
    // 4 equals the number of slots, the first index past the end.
    EXPECT_EQ(sprites.GetObject(4), nullptr);

    // a, b, a, c: the second a is dropped and c moves up.
    ASSERT_EQ(bg->AnimationCount(), 3);
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bg->AnimationName(i), names[i]);
        // Dropping the second "a" moves "c" from index 3 to 2, so the name lookup has to follow
        // the new indices and not those in the file.
        EXPECT_EQ(bg->GetAnimation(String(names[i])), bg->GetAnimation(i));
    }
    // The layer name shows which of the two survived: the one that came first.
    EXPECT_EQ(bg->GetAnimation(String("a"))->GetLayer(0)->Name(), "first");
    EXPECT_EQ(bg->GetAnimation(String("A")), nullptr);
    EXPECT_EQ(bg->GetAnimation(String("")), nullptr);
    EXPECT_EQ(bg->GetAnimation(String("d")), nullptr);
    EXPECT_EQ(bg->GetAnimation(3), nullptr);
    EXPECT_EQ(bg->GetAnimation(-1), nullptr);
    EXPECT_EQ(sprites.GetObject(3)->AnimationCount(), 0);
}

TEST_F(SpriteCollectionTest, AddRefusesADuplicateAndKeepsTheIndexSorted) {
    WriteSolidBmp("Data/x.bmp", 1, 1, kRed);
    SpriteObj object;
    object.SetCache(&cache);
    // The names arrive unsorted. Indices follow the order of adding while lookups go by name, so
    // "a" would sort first but has to stay at index 3.
    const char* names[] = {"m", "c", "x", "a", "q", "b"};
    for (const char* name : names) {
        // Add takes ownership of the animation.
        ASSERT_TRUE(object.Add(String(name), std::make_unique<SpriteAnimation>()));
    }
    AnimationDesc withBitmap;
    withBitmap.layers.push_back(StillLayer("L", Picture("Data\\x.bmp"), 0, 0));
    auto duplicate = std::make_unique<SpriteAnimation>();
    duplicate->SetCache(&cache);
    duplicate->Load(withBitmap, Folder());
    // Loading has put the bitmap in the cache, so the count of 0 after the refusal can come only
    // from giving it back.
    ASSERT_EQ(cache.Count(), 1);
    // Ownership is handed over even though the name is taken, so the refused animation has to be
    // destroyed and not leaked.
    EXPECT_FALSE(object.Add(String("q"), std::move(duplicate)));
    EXPECT_EQ(cache.Count(), 0) << "the refused animation gave its bitmap back";
    ASSERT_EQ(object.AnimationCount(), 6);
    for (int i = 0; i < 6; ++i) {
        // Every insertion may shift entries of the sorted index, so all six names are looked up
        // again after the last one.
        EXPECT_EQ(object.GetAnimation(String(names[i])), object.GetAnimation(i)) << names[i];
    }
}

TEST_F(SpriteCollectionTest, DumpedDescriptionWritesTheSameBytes) {
    // Comparing bytes checks reader and writer together and covers every stored field, without a
    // field-by-field comparison of the descriptions.
    const std::vector<uint8_t> written = Written(Fixture());
    CollectionDesc dumped;
    MemoryInStream in(written.data(), written.size());
    ASSERT_EQ(ReadCollection(in, &dumped), CollectionReadResult::Ok);
    EXPECT_EQ(Written(dumped), written);
    ASSERT_EQ(dumped.objects.size(), 4u);
    // Dropping a repeated name is the work of the loaded object and not of the reader: here "BG"
    // still has four animations, after loading it has three.
    EXPECT_EQ(dumped.objects[2].animations.size(), 4u) << "duplicates stay in the description";

    // Values the loader treats alike are kept as stored: presence 7, a
    // sub-rectangle flag of 2 (no rectangle follows), flags of 5, NaN times.
    Bytes odd;
    // In order: one object with presence 7, its name, one animation with its name, one layer with
    // presence -3 and its name. Animations have no presence field.
    odd.Header().Int(1).Int(7).Str("O").Int(1).Str("anim").Int(1).Int(-3).Str("L");
    // One picture with presence 9, its path, colour key, transparency flag 5 and rectangle flag 2.
    // The next integer is already the number of times, so a reader that took 2 for "rectangle
    // follows" would swallow 16 bytes too many.
    odd.Int(1).Int(9).Str("Data\\ship.bmp").Int(0x123456).Int(5).Int(2);
    // One picture time holding the bits of a NaN with an extra low bit set. It has to pass through
    // unchanged, and only bytes can show that, since a NaN never equals itself.
    odd.Int(1).Int(0x7FC00001);
    // Counts for positions, their times, opacities and their times, all empty. The five flags of
    // the layer follow.
    odd.Int(0).Int(0).Int(0).Int(0);
    odd.Int(5).Int(5).Int(5).Int(5).Int(5);
    CollectionDesc oddDesc;
    MemoryInStream oddIn(odd.data.data(), odd.data.size());
    ASSERT_EQ(ReadCollection(oddIn, &oddDesc), CollectionReadResult::Ok);
    // Had the reader turned 7, 9 or 5 into a plain 1, the rewritten bytes would differ.
    EXPECT_EQ(Written(oddDesc), odd.data);

    ASSERT_TRUE(WriteCollectionFile(GamePath("Data\\Dump.gan"), oddDesc));
    CollectionDesc fromFile;
    ASSERT_TRUE(ReadCollectionFile(GamePath("Data\\Dump.gan"), &fromFile));
    EXPECT_EQ(Written(fromFile), odd.data);
    EXPECT_FALSE(ReadCollectionFile(GamePath("Data\\None.gan"), &fromFile));
}

TEST_F(SpriteCollectionTest, BadHeaderOrVersionLeavesTheLoadedCollection) {
    SpriteCollection sprites;
    LoadFixture(&sprites);
    const Snapshot before = Take(sprites);

    // The messages are compared in full, path included. The header text names SpriteObj and the
    // version text SpriteCollection, so the class name in the wording is part of what is expected.
    const std::string header = "Error : Invalid file header in SpriteObj::LoadFromFile:";
    const std::string version = "Error : Invalid version in SpriteCollection::LoadFromFile:";
    // The rows go wrong one step at a time: a length off by one around 24, letters in another
    // case, a zero inside the text, a length field or a text that is cut short, then a wrong or
    // missing version. The text with the zero is built with an explicit size of 24, since it would
    // otherwise end at the zero, and a comparison that stopped there would accept it.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string message;
    } cases[] = {
        {"short23", Bytes().Int(23).Raw("KESTROM_SPRITECOLLECTION").Int(1).Int(0).data, header},
        {"long25", Bytes().Int(25).Raw("KESTROM_SPRITECOLLECTION").Int(1).Int(0).data, header},
        {"case", Bytes().Str("Kestrom_SpriteCollection").Int(1).Int(0).data, header},
        {"zero", Bytes().Int(24).Raw(std::string("KESTROM_SPRITE\0OLLECTION", 24)).Int(1).data,
         header},
        {"empty", {}, header},
        {"tiny", {24, 0, 0}, header},
        {"cut", Bytes().Int(24).Raw("KESTROM_SPRITE").data, header},
        {"v2", Bytes().Header(2).Int(0).data, version},
        {"v0", Bytes().Header(0).Int(0).data, version},
        {"noversion", Bytes().Str("KESTROM_SPRITECOLLECTION").data, version},
    };
    for (const auto& c : cases) {
        // The same file is written under a path with a forward slash and opened under one with a
        // backslash, the form the game's paths use.
        const std::string file = std::string("Data/") + c.name + ".gan";
        WriteBytes(file, c.bytes);
        const String path = GamePath((std::string("Data\\") + c.name + ".gan").c_str());
        EXPECT_FALSE(sprites.LoadFromFile(path)) << c.name;
        // Checked after every row and always against the first snapshot, so a change made by an
        // earlier failure cannot become the new normal.
        ExpectSame(before, sprites);
        const auto log = LogMessages();
        // Calling back() on an empty log would be undefined, so the test stops here if nothing was
        // logged.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), c.message + path.CStr()) << c.name;
    }

    const String missing = GamePath("Data\\Missing.gan");
    EXPECT_FALSE(sprites.LoadFromFile(missing));
    ExpectSame(before, sprites);
    // A file that cannot be opened has its own message, which lacks the "Error : " in front.
    EXPECT_EQ(LogMessages().back(),
              std::string("Can't open file in SpriteCollection::LoadFromFile:") + missing.CStr());
}

TEST_F(SpriteCollectionTest, ImpossibleCountsAndLengthsFailWithoutReadingOn) {
    SpriteCollection sprites;
    LoadFixture(&sprites);
    const Snapshot before = Take(sprites);

    // Each body is wrong in one field; a valid tail follows where it helps
    // show that nothing past the fault is believed.
    const int32_t kHuge = 0x7FFFFFFF;
    // The faults move inward from objects to names, animations, layers, pictures and times, ending
    // with a layer that has two of its five flags. Whatever comes before the fault is valid, so
    // the reader really gets as far as the field in question.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"negative objects", Bytes().Header().Int(-1)},
        {"objects beyond the end", Bytes().Header().Int(kHuge).Int(0).Int(0)},
        {"negative name length", Bytes().Header().Int(1).Int(1).Int(-5).Int(0)},
        {"name beyond the end", Bytes().Header().Int(1).Int(1).Int(kHuge).Raw("Ship")},
        {"negative animations", Bytes().Header().Int(1).Int(1).Str("S").Int(-2)},
        {"animations beyond the end", Bytes().Header().Int(1).Int(1).Str("S").Int(kHuge)},
        {"negative layers", Bytes().Header().Int(1).Int(1).Str("S").Int(1).Str("a").Int(-1)},
        {"negative pictures",
         Bytes().Header().Int(1).Int(1).Str("S").Int(1).Str("a").Int(1).Int(1).Str("L").Int(-1)},
        {"bitmap name beyond the end", Bytes()
                                           .Header()
                                           .Int(1)
                                           .Int(1)
                                           .Str("S")
                                           .Int(1)
                                           .Str("a")
                                           .Int(1)
                                           .Int(1)
                                           .Str("L")
                                           .Int(1)
                                           .Int(1)
                                           .Int(kHuge)},
        {"negative time count",
         Bytes().Header().Int(1).Int(1).Str("S").Int(1).Str("a").Int(1).Int(1).Str("L").Int(0).Int(
             -1)},
        {"flags missing", Bytes()
                              .Header()
                              .Int(1)
                              .Int(1)
                              .Str("S")
                              .Int(1)
                              .Str("a")
                              .Int(1)
                              .Int(1)
                              .Str("L")
                              .Int(0)
                              .Int(0)
                              .Int(0)
                              .Int(0)
                              .Int(0)
                              .Int(0)
                              .Int(1)
                              .Int(1)},
    };
    for (const auto& c : cases) {
        MemoryInStream in(c.bytes.data.data(), c.bytes.data.size());
        // The second argument is the name that ends the log message; no file of that name is
        // opened.
        EXPECT_FALSE(sprites.LoadFromStream(in, String("crafted"), Folder())) << c.name;
        ExpectSame(before, sprites);
        EXPECT_EQ(LogMessages().back(),
                  "Error : Invalid file body in SpriteCollection::LoadFromFile:crafted")
            << c.name;
    }

    // Every cut of the fixture file short of its end fails the same way.
    const std::vector<uint8_t> full = Written(Fixture());
    // The cuts run from no bytes at all to one byte short. Since even the longest cut leaves the
    // old sprites in place, the body has to be read to its end before they are given up.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        MemoryInStream in(full.data(), cut);
        ASSERT_FALSE(sprites.LoadFromStream(in, String("cut"), Folder())) << cut;
    }
    // One check after all the cuts is enough, because the same collection went through each of
    // them.
    ExpectSame(before, sprites);
    MemoryInStream whole(full.data(), full.size());
    // The uncut bytes load, so the failures above came from the missing bytes and not from the
    // fixture itself.
    EXPECT_TRUE(sprites.LoadFromStream(whole, String("whole"), Folder()));
}

TEST_F(SpriteCollectionTest, MissingBitmapKeepsTheLoadInStep) {
    CollectionDesc desc = Fixture();
    // The ship's sub-rectangle picture now names a file that is not there;
    // its colour key, flag and rectangle still have to be stepped over.
    desc.objects[0].animations[0].layers[0].pictures[0].bitmap = "Data\\lost.bmp";
    ASSERT_TRUE(WriteCollectionFile(GamePath("Data\\Shooting.gan"), desc));
    SpriteCollection sprites;
    sprites.SetCache(&cache);
    // The load as a whole succeeds: a bitmap that cannot be found costs one picture and not the
    // collection.
    ASSERT_TRUE(sprites.LoadFromFile(GamePath("Data\\Shooting.gan")));

    const SpriteLayer* body = sprites.GetObject(0)->GetAnimation(0)->GetLayer(0);
    ASSERT_EQ(body->PictureCount(), 3);
    ASSERT_NE(body->GetPicture(0), nullptr) << "the failed picture keeps its slot";
    EXPECT_EQ(body->GetPicture(0)->GetSurface(), nullptr);
    // The rectangle in the file does not lend the picture a size; without a bitmap it has none.
    EXPECT_FALSE(body->GetPicture(0)->HasSize());
    // The next picture comes out right only if exactly the bytes of the failed one were consumed.
    // The layer's flags and the last object's name test the same further on.
    EXPECT_EQ(body->GetPicture(1)->Width(), 2);
    EXPECT_EQ(body->InterpolatePositions(), 1);
    EXPECT_EQ(sprites.GetObject(2)->AnimationCount(), 3);
    EXPECT_EQ(sprites.GetObject(3)->Name(), "bg");

    const auto log = LogMessages();
    ASSERT_GE(log.size(), 2u);
    // The inner failure is logged first and the picture's message after it, so the last two
    // entries are read from the back.
    EXPECT_EQ(log[log.size() - 1], std::string("Error : Can't load bmp in "
                                               "SpritePicture::ReadFromStream:") +
                                       GamePath("Data\\lost.bmp").CStr());
    EXPECT_EQ(log[log.size() - 2], std::string("Error : Create Bitmap failed at "
                                               "Surface::LoadFromBmp(") +
                                       GamePath("Data\\lost.bmp").CStr() + ")");
}

// Keeps each reported fraction in order, so the test can check how often progress was reported as
// well as how far it got.
class Fractions : public ProgressListener {
public:
    void Progress(float fraction) override { reported.push_back(fraction); }
    std::vector<float> reported;
};

TEST_F(SpriteCollectionTest, ReloadAndClearGiveBitmapsBack) {
    WriteSolidBmp("Data/logo.bmp", 1, 1, kRed);
    // A reference held outside the collection. It makes the cache start at one bitmap, and
    // reloading or clearing the sprites must not release it.
    BitmapRef logo(&cache);
    ASSERT_TRUE(logo.Acquire(GamePath("Data\\logo.bmp")));

    Fractions listener;
    cache.SetProgressListener(&listener);
    SpriteCollection sprites;
    LoadFixture(&sprites);
    // Three reports are expected, for 2, 3 and 4 bitmaps in the cache. Second uses of fire and bg
    // find the bitmap already there and report nothing. The listener is taken out again before the
    // reload, which would add more.
    cache.SetProgressListener(nullptr);
    // ship, fire, bg in file order, after the logo.
    EXPECT_EQ(listener.reported,
              (std::vector<float>{2 * 0.0081967208f, 3 * 0.0081967208f, 4 * 0.0081967208f}));
    EXPECT_EQ(cache.Count(), 4);

    // The same file again: the old sprites are cleared first, so every
    // count comes back to where it was.
    ASSERT_TRUE(sprites.LoadFromFile(GamePath("Data\\Shooting.gan")));
    EXPECT_EQ(cache.Count(), 4);
    // Still 2, as after one load. References left behind by the old sprites would make it 4.
    EXPECT_EQ(cache.Find(GamePath("Data\\fire.bmp"))->refCount, 2);
    EXPECT_EQ(cache.Find(GamePath("Data\\bg.bmp"))->refCount, 3) << "a, b and c; not the dropped a";

    sprites.Clear();
    EXPECT_EQ(sprites.ObjectCount(), 0);
    EXPECT_EQ(cache.Count(), 1) << "only the logo";
    // Clear drops the sprites but keeps the cache, so the collection can be loaded again without
    // setting it up anew.
    EXPECT_EQ(sprites.GetCache(), &cache);
}

TEST_F(SpriteCollectionTest, CacheIsGivenOnceAndHandedDown) {
    ASSERT_TRUE(WriteCollectionFile(GamePath("Data\\Shooting.gan"), Fixture()));
    SpriteCollection sprites;
    // Null is refused and leaves the collection without a cache, which the load that follows
    // depends on.
    EXPECT_FALSE(sprites.SetCache(nullptr));
    // Without a cache no bitmap can load, but the load itself goes on.
    ASSERT_TRUE(sprites.LoadFromFile(GamePath("Data\\Shooting.gan")));
    EXPECT_EQ(sprites.GetObject(0)->GetAnimation(0)->GetLayer(0)->GetPicture(1)->GetSurface(),
              nullptr);

    BitmapCache other;
    EXPECT_TRUE(sprites.SetCache(&cache));
    // The second cache gets the same true as the first but is ignored. Exchanging it would leave
    // bitmaps to be given back to a cache they did not come from.
    EXPECT_TRUE(sprites.SetCache(&other));
    EXPECT_EQ(sprites.GetCache(), &cache);
    SpritePicture* picture = sprites.GetObject(0)->GetAnimation(0)->GetLayer(0)->GetPicture(1);
    // The collection was loaded before it had a cache, so SetCache has to reach down through
    // objects, animations and layers to pictures that already exist.
    EXPECT_EQ(picture->GetCache(), &cache) << "handed down to loaded pictures";
    ASSERT_TRUE(picture->LoadBitmap(GamePath("Data\\fire.bmp")));
    // The single bitmap is the one just loaded by hand: handing the cache down does not retry the
    // pictures that failed earlier.
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_EQ(other.Count(), 0);
    picture->Clear();
}

}  // namespace

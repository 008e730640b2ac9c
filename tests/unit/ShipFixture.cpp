// Builds the test sprite collection described in ShipFixture.h.
#include "ShipFixture.h"

#include <string>

#include <gtest/gtest.h>

#include "kit/FixtureSprites.h"
#include "kit/TestScratch.h"
#include "sprite/BitmapCache.h"
#include "sprite/CollectionFormat.h"
#include "sprite/SpriteCollection.h"

namespace {

// Every picture is cut from the top left of one white bitmap.
LayerDesc Layer(const char* name, int w, int h, float px, float py) {
    return CornerLayer(name, "Ships.bmp", w, h, px, py);
}

CollectionDesc TestCollection() {
    CollectionDesc desc = EmptyCollection(24);

    ObjectDesc& ship = desc.objects[kShipSprite];
    ship = MakeObject("Ship");
    // A gun point is the middle of the layer's bottom edge: G1 at (2, 8) with size 4 by 4 gives
    // (4, 12). Body and Tail sit between the guns, so the gun layers have indices 0, 2, 3 and 5,
    // which the save tests rely on.
    ship.animations.push_back(MakeAnimation(
        "Idle", {Layer("G1", 4, 4, 2, 8), Layer("Body", kShipWidth, kShipHeight, 0, 0),
                 Layer("G2", 4, 4, 26, 8), Layer("G3", 2, 2, 10, 20), Layer("Tail", 2, 2, 15, 22),
                 Layer("G4", 2, 2, 20, 20), Layer("G5", 2, 2, 0, 0)}));
    const char* names[5] = {"Left", "Right", "Hit", "Explode", "Enter"};
    for (int i = 0; i < 5; ++i) {
        LayerDesc body = Layer("Body", kShipWidth, kShipHeight, 0, 0);
        // Index 3 of this list is animation 4, because Idle was added first.
        if (i == 3) {
            PictureDesc bigger = body.pictures[0];
            // The edges are inclusive, so 39 and 29 give 40 by 30 pixels. Each added picture needs
            // its own entry in pictureTimes.
            bigger.right = 39;
            bigger.bottom = 29;
            body.pictures.push_back(bigger);
            body.pictureTimes.push_back(0.5f);
        }
        ship.animations.push_back(MakeAnimation(names[i], {body}));
    }

    ObjectDesc& target = desc.objects[kTargetSprite];
    target = MakeObject("Target");
    const char* targetNames[3] = {"Fly", "Explode", "Hit"};
    for (const char* name : targetNames) {
        target.animations.push_back(
            MakeAnimation(name, {Layer("Body", kTargetWidth, kTargetHeight, 0, 0)}));
    }

    ObjectDesc& late = desc.objects[kLateGunSprite];
    late = MakeObject("LateGun");
    LayerDesc lateGun = Layer("G1", 4, 4, 2, 8);
    lateGun.positionTimes[0] = 1.0f;
    late.animations.push_back(
        MakeAnimation("Idle", {Layer("Body", kShipWidth, kShipHeight, 0, 0), lateGun}));

    ObjectDesc& bullets = desc.objects[kBulletSprite];
    bullets = MakeObject("Bullets");
    // Every animation has its own size, so a bullet's width tells which animation it was given.
    for (int k = 0; k <= 16; ++k) {
        const std::string name = 'B' + std::to_string(k);
        bullets.animations.push_back(
            MakeAnimation(name, {Layer("Shot", BulletWidth(k), BulletHeight(k), 0, 0)}));
    }
    return desc;
}

// Loads the collection in its constructor. EXPECT is used because ASSERT returns from the
// function, which a constructor does not allow.
struct Sprites {
    Sprites() {
        collection.SetCache(&cache);
        EXPECT_TRUE(LoadOnWhiteBitmap(collection, TestCollection(),
                                      kit::TestScratch("ships_sprites"), "Ships.bmp"));
    }

    // The cache is declared first so that it is destroyed after the collection that was given its
    // address.
    BitmapCache cache;
    SpriteCollection collection;
};

}  // namespace

const SpriteCollection& TestSprites() {
    // Built on the first call and kept until the program ends, so the tests can hold the reference
    // freely.
    static Sprites sprites;
    return sprites.collection;
}

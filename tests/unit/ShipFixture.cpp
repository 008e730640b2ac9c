// Builds the test sprite collection described in ShipFixture.h.
#include "ShipFixture.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "gfx/BmpWriter.h"
#include "sprite/BitmapCache.h"
#include "sprite/CollectionFormat.h"
#include "sprite/SpriteCollection.h"

namespace {

LayerDesc Layer(const char* name, int w, int h, float px, float py) {
    LayerDesc layer;
    layer.name = name;
    PictureDesc picture;
    picture.bitmap = "Ships.bmp";
    picture.subRectFlag = 1;
    picture.right = w - 1;
    picture.bottom = h - 1;
    layer.pictures.push_back(picture);
    layer.pictureTimes.push_back(0.0f);
    PositionDesc position;
    position.x = px;
    position.y = py;
    layer.positions.push_back(position);
    layer.positionTimes.push_back(0.0f);
    return layer;
}

AnimationDesc Animation(const char* name, std::vector<LayerDesc> layers) {
    AnimationDesc animation;
    animation.name = name;
    animation.layers = std::move(layers);
    return animation;
}

CollectionDesc TestCollection() {
    CollectionDesc desc;
    desc.objects.resize(24);
    for (ObjectDesc& object : desc.objects) {
        object.present = 0;
    }

    ObjectDesc& ship = desc.objects[kShipSprite];
    ship.present = 1;
    ship.name = "Ship";
    ship.animations.push_back(Animation(
        "Idle", {Layer("G1", 4, 4, 2, 8), Layer("Body", kShipWidth, kShipHeight, 0, 0),
                 Layer("G2", 4, 4, 26, 8), Layer("G3", 2, 2, 10, 20), Layer("Tail", 2, 2, 15, 22),
                 Layer("G4", 2, 2, 20, 20), Layer("G5", 2, 2, 0, 0)}));
    const char* names[5] = {"Left", "Right", "Hit", "Explode", "Enter"};
    for (int i = 0; i < 5; ++i) {
        LayerDesc body = Layer("Body", kShipWidth, kShipHeight, 0, 0);
        if (i == 3) {
            PictureDesc bigger = body.pictures[0];
            bigger.right = 39;
            bigger.bottom = 29;
            body.pictures.push_back(bigger);
            body.pictureTimes.push_back(0.5f);
        }
        ship.animations.push_back(Animation(names[i], {body}));
    }

    ObjectDesc& target = desc.objects[kTargetSprite];
    target.present = 1;
    target.name = "Target";
    const char* targetNames[3] = {"Fly", "Explode", "Hit"};
    for (const char* name : targetNames) {
        target.animations.push_back(
            Animation(name, {Layer("Body", kTargetWidth, kTargetHeight, 0, 0)}));
    }

    ObjectDesc& late = desc.objects[kLateGunSprite];
    late.present = 1;
    late.name = "LateGun";
    LayerDesc lateGun = Layer("G1", 4, 4, 2, 8);
    lateGun.positionTimes[0] = 1.0f;
    late.animations.push_back(
        Animation("Idle", {Layer("Body", kShipWidth, kShipHeight, 0, 0), lateGun}));

    ObjectDesc& bullets = desc.objects[kBulletSprite];
    bullets.present = 1;
    bullets.name = "Bullets";
    for (int k = 0; k <= 16; ++k) {
        const std::string name = "B" + std::to_string(k);
        bullets.animations.push_back(
            Animation(name.c_str(), {Layer("Shot", BulletWidth(k), BulletHeight(k), 0, 0)}));
    }
    return desc;
}

struct Sprites {
    Sprites() {
        const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                             ("ships_sprites_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::vector<uint16_t> white(64 * 64, 0xFFFF);
        BmpImage image;
        image.pixels = white.data();
        image.width = 64;
        image.height = 64;
        image.pitch = 64;
        {
            FileOutStream out(String((folder / "Ships.bmp").string().c_str()));
            EXPECT_TRUE(WriteBmp(out, image, BmpLayout::Plain));
            EXPECT_TRUE(out.Close());
        }
        collection.SetCache(&cache);
        const String prefix = String(folder.string().c_str()) + "/";
        EXPECT_TRUE(collection.Load(TestCollection(), prefix));
        // The bitmap is in the cache now; the folder is no longer needed.
        std::filesystem::remove_all(folder);
    }

    BitmapCache cache;
    SpriteCollection collection;
};

}  // namespace

const SpriteCollection& TestSprites() {
    static Sprites sprites;
    return sprites.collection;
}

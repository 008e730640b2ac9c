// The stand-in sprites and stage file, and their merge into a built Data
// folder.
#include "kit/PlayStandIns.h"

#include <cstdint>
#include <string>
#include <vector>

#include "kit/FixtureSprites.h"
#include "sprite/CollectionFormat.h"
#include "sprite/CollectionWriter.h"

namespace standin {

namespace {

// The stand-in bitmap: one 32 x 32 cell per colour, side by side.
constexpr int kCell = 32;
// The order fixes a cell's place in the bitmap and its entry in kCellColours: kBlastCell is 2, so
// it covers x 64 to 95 in colour 0xFD20. kCellCount must stay last, as it sizes both.
enum StandInColour {
    kShipCell,
    kShipHitCell,
    kBlastCell,
    kEnemyCell,
    kEnemyHitCell,
    kShotCell,
    kEnemyShotCell,
    kItemCell,
    kCellCount
};
constexpr uint16_t kCellColours[kCellCount] = {0x07E0, 0xFFFF, 0xFD20, 0xF800,
                                               0xFBEF, 0xFFE0, 0xF81F, 0x07FF};

// A still layer of the w x h pixels at the top left of a cell.
LayerDesc Picture(const char* name, int cell, int w, int h, float x = 0, float y = 0,
                  float lasts = 0) {
    // For cell 3 and 20 x 16 pixels the inclusive edges are 96 to 115 and 0 to 15.
    return StillLayer(
        name, PicturePart("Data\\StandIn.bmp", cell * kCell, 0, cell * kCell + w - 1, h - 1), x, y,
        lasts);
}

ObjectDesc PlayerObject() {
    ObjectDesc object = MakeObject("StandInPlayer");
    for (int k = 0; k <= 5; ++k) {
        std::vector<LayerDesc> layers;
        if (k == 0) {
            layers.push_back(Picture("G1", kShotCell, 2, 2, 11, 0));
        }
        // P3 shows the hit colour and P4 the blast, which is also the one keyed to last, 0.6
        // seconds. The other four show the plain ship.
        const int cell = k == 3 ? kShipHitCell : k == 4 ? kBlastCell : kShipCell;
        layers.push_back(Picture("Body", cell, 24, 28, 0, 0, k == 4 ? 0.6f : 0.0f));
        object.animations.push_back(MakeAnimation('P' + std::to_string(k), layers));
    }
    return object;
}

ObjectDesc EnemyObject() {
    ObjectDesc object = MakeObject("StandInEnemy");
    // The G1 layer is 2 pixels wide at x 9, the middle of the 20-pixel body, and starts at y 16,
    // just below the body's last row.
    object.animations.push_back(MakeAnimation(
        "Fly", {Picture("G1", kEnemyShotCell, 2, 2, 9, 16), Picture("Body", kEnemyCell, 20, 16)}));
    object.animations.push_back(
        MakeAnimation("Explode", {Picture("Body", kBlastCell, 20, 16, 0, 0, 0.4f)}));
    object.animations.push_back(MakeAnimation("Hit", {Picture("Body", kEnemyHitCell, 20, 16)}));
    return object;
}

ObjectDesc ShotObject() {
    ObjectDesc object = MakeObject("StandInShots");
    for (int k = 0; k <= 16; ++k) {
        // The loop number is also the animation's index, so S9, S10 and S16 become short blasts,
        // and S0 takes the enemy's shot colour.
        const bool explosion = k == 9 || k == 10 || k == 16;
        const LayerDesc layer = explosion ? Picture("Blast", kBlastCell, 12, 12, 0, 0, 0.3f)
                                : k == 5  ? Picture("Bomb", kBlastCell, 240, 4, 0, 300, 1.5f)
                                : k == 0  ? Picture("Shot", kEnemyShotCell, 4, 6)
                                          : Picture("Shot", kShotCell, 3, 8);
        object.animations.push_back(MakeAnimation('S' + std::to_string(k), {layer}));
    }
    return object;
}

ObjectDesc ItemObject() {
    ObjectDesc object = MakeObject("StandInItem");
    for (int k = 0; k <= 6; ++k) {
        object.animations.push_back(
            MakeAnimation('I' + std::to_string(k), {Picture("Body", kItemCell, 10, 10)}));
    }
    return object;
}

EnemyTemplateDesc Fodder() {
    EnemyTemplateDesc enemy;
    enemy.spriteIndex = 1;
    enemy.movementPattern = 1;  // bouncing descent
    enemy.hitPoints = 2;
    enemy.scoreValue = 1500;
    enemy.ySpeed = 0.12f;
    enemy.xSpeed = 0.25f;
    enemy.fireInterval = 0.6f;
    enemy.weaponType = 8;
    enemy.bulletLimit = 4;
    return enemy;
}

EnemyTemplateDesc Chaser() {
    // Starts from Fodder, so the sprite, the weapon, the firing interval and the sideways speed
    // follow changes made there.
    EnemyTemplateDesc enemy = Fodder();
    enemy.movementPattern = 4;  // dive, then close in on the player
    enemy.hitPoints = 1000000;
    enemy.scoreValue = 0;
    enemy.ySpeed = 0.3f;
    return enemy;
}

bool Empty(const CollectionDesc& desc, size_t entry) {
    // An entry past the end counts as empty, and the bound is tested first, so a short collection
    // can be asked about entry 27.
    return entry >= desc.objects.size() || desc.objects[entry].present == 0;
}

// The collection entries the stand-ins fill.
constexpr int32_t kEntries[] = {0, 1, 23, 27};

}  // namespace

StageFileDesc StandInStages() {
    StageFileDesc file;
    for (const EnemyTemplateDesc& enemy : {Fodder(), Chaser()}) {
        TemplateSlotDesc slot;
        slot.enemy = enemy;
        file.templates.push_back(slot);
    }
    StageDesc stage;
    // Appends to the four lists together, since one index must describe the same enemy in them
    // all.
    auto add = [&](int32_t templateIndex, int32_t tick, float x) {
        stage.templateIndices.push_back(templateIndex);
        stage.entryTicks.push_back(tick);
        stage.startX.push_back(x);
        stage.leaderIndices.push_back(-1);
    };
    // Twelve of the first template enter at ticks 0 to 11, with x going from 0.1 to 0.87.
    for (int i = 0; i < 12; ++i) {
        add(0, i, 0.1f + 0.07f * static_cast<float>(i));
    }
    // Four of the second template follow at ticks 16, 19, 22 and 25, at x 0.2, 0.4, 0.6 and 0.8.
    for (int i = 0; i < 4; ++i) {
        add(1, 16 + 3 * i, 0.2f + 0.2f * static_cast<float>(i));
    }
    stage.enemyCount = static_cast<int32_t>(stage.startX.size());
    // With 16 enemies this is index 15, the last chaser added.
    stage.bossIndex = stage.enemyCount - 1;
    file.stages.push_back(stage);
    return file;
}

bool AddSprites(const String& dataFolder, bool* added) {
    *added = false;
    CollectionDesc collection;
    // The file name is joined on directly, so dataFolder must end with a separator.
    if (!ReadCollectionFile(dataFolder + "Shooting.gan", &collection)) {
        return false;
    }
    bool missing = false;
    for (int32_t entry : kEntries) {
        missing = missing || Empty(collection, static_cast<size_t>(entry));
    }
    if (!missing) {
        // Success with *added still false: the four entries were filled already and nothing is
        // written.
        return true;
    }
    std::vector<uint16_t> pixels(kCell * kCellCount * kCell);
    for (int y = 0; y < kCell; ++y) {
        for (int x = 0; x < kCell * kCellCount; ++x) {
            // The rows are 256 pixels wide, and x / 32 picks the colour: x 70 falls in cell 2.
            pixels[static_cast<size_t>(y * kCell * kCellCount + x)] = kCellColours[x / kCell];
        }
    }
    // Written before the collection, so a failure here leaves Shooting.gan as it was.
    if (!WriteBitmap(dataFolder + "StandIn.bmp", kCell * kCellCount, kCell, pixels)) {
        return false;
    }
    if (collection.objects.size() < 28) {
        const size_t old = collection.objects.size();
        collection.objects.resize(28);
        for (size_t i = old; i < collection.objects.size(); ++i) {
            collection.objects[i].present = 0;
        }
    }
    // Paired with kEntries by position: player 0, enemy 1, shots 23, item 27. The two lists and
    // the loop's bound must change together.
    const ObjectDesc replacements[] = {PlayerObject(), EnemyObject(), ShotObject(), ItemObject()};
    for (size_t i = 0; i < 4; ++i) {
        const size_t entry = static_cast<size_t>(kEntries[i]);
        // An entry that already holds an object is kept, so just the gaps are filled.
        if (Empty(collection, entry)) {
            collection.objects[entry] = replacements[i];
        }
    }
    *added = true;
    return WriteCollectionFile(dataFolder + "Shooting.gan", collection);
}

}  // namespace standin

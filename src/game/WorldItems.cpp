// Items in the world: the drop when an enemy is destroyed (with its random
// draws in a fixed order) and the item part of the player pass.
#include "game/EnemyControl.h"
#include "game/World.h"
#include "util/System.h"

namespace {

// The sprite of the enemies that always leave a weapon capsule.
constexpr int32_t kCapsuleCarrierSprite = 15;

}  // namespace

void World::DropItem(int index) {
    if (index < 0 || index >= EnemyCount()) {
        return;
    }
    Item* item = nullptr;
    for (Item& candidate : items) {
        if (candidate.active == 0) {
            item = &candidate;
            break;
        }
    }
    if (item == nullptr) {
        return;
    }
    const EnemyShip& enemy = enemies[static_cast<size_t>(index)];
    // Draws in this order: r, the second r, h, v.
    int32_t r = Random() % 500;
    if (enemy.spriteIndex == kCapsuleCarrierSprite) {
        r = Random() % 15;
    } else if (r < 25) {
        r = Random() % 100 + 15;
    } else {
        return;
    }
    const int h = Random() % 2;
    const int v = Random() % 2;

    Stop(*item);
    item->active = 1;
    if (v == 0) {
        item->up = 1;
    } else {
        item->down = 1;
    }
    item->itemType = ItemTypeFromDraw(r);
    if (h == 0) {
        item->left = 1;
    } else {
        item->right = 1;
    }
    // Centred on the enemy; the type clock and the animation clock keep the
    // values the item had when it was last used.
    item->x = enemy.x + (static_cast<float>(enemy.width) * kUnitsPerPixelX -
                         static_cast<float>(item->width) * kUnitsPerPixelX) *
                            0.5f;
    item->y = enemy.y;
    item->ySpeed = 0.2f;
    item->xSpeed = 0.2f;
}

void World::ItemPass(float dt) {
    for (Item& item : items) {
        if (item.active == 0) {
            continue;
        }
        item.Update(dt);
        if (player.dying) {
            continue;
        }
        const int type = item.Pickup(player);
        if (type < 0) {
            continue;
        }
        AddPoints(ItemPoints(type));
        ++tally.items;
        PlaySound(sounds.pickup, true);
        if (type == kItemLife && lives < INT32_MAX) {
            ++lives;
        }
    }
}

// Graze: the near test around the hit box and the marks of the bullets.
#include "game/Graze.h"

#include <cstddef>

#include "game/Bullet.h"
#include "game/Collision.h"
#include "game/Ship.h"

bool NearHitBox(const Bullet& bullet, const Ship& player) {
    if (!PlayerCanBeHit(player)) {
        return false;
    }
    const PlayerBox box = PlayerHitBox(player);
    return bullet.OverlapsBox(box.left - kGrazeMargin, box.top - kGrazeMargin,
                              box.right + kGrazeMargin, box.bottom + kGrazeMargin);
}

void Graze::Reset(int enemies, int bulletsEach) {
    bulletsPerEnemy = enemies > 0 && bulletsEach > 0 ? bulletsEach : 0;
    marks.assign(bulletsPerEnemy > 0 ? static_cast<size_t>(enemies) * bulletsEach : 0, MarkNone);
}

uint8_t* Graze::At(int enemy, int slot) {
    if (enemy < 0 || slot < 0 || slot >= bulletsPerEnemy) {
        return nullptr;
    }
    const size_t k = static_cast<size_t>(enemy) * static_cast<size_t>(bulletsPerEnemy) +
                     static_cast<size_t>(slot);
    return k < marks.size() ? &marks[k] : nullptr;
}

Graze::Mark Graze::MarkOf(int enemy, int slot) const {
    // The lookup does not change the marks.
    uint8_t* mark = const_cast<Graze*>(this)->At(enemy, slot);
    return mark != nullptr ? static_cast<Mark>(*mark) : MarkNone;
}

bool Graze::Step(int enemy, int slot, const Bullet& bullet, const Ship& player, bool hit) {
    uint8_t* mark = At(enemy, slot);
    if (mark == nullptr) {
        return false;
    }
    if (hit) {
        // A touch is no graze; a spent record is free for its next shot.
        *mark = bullet.active != 0 ? MarkDone : MarkNone;
        return false;
    }
    if (bullet.active == 0) {
        // Gone off the screen: one that was near has passed by.
        const bool grazed = *mark == MarkNear;
        *mark = MarkNone;
        return grazed;
    }
    if (!PlayerCanBeHit(player)) {
        return false;  // a ship that is not there is not grazed; marks wait
    }
    const bool near = NearHitBox(bullet, player);
    if (*mark == MarkNone && near) {
        *mark = MarkNear;
    } else if (*mark == MarkNear && !near) {
        *mark = MarkDone;
        return true;
    }
    return false;
}

void Graze::Forget(int enemy, int slot) {
    uint8_t* mark = At(enemy, slot);
    if (mark != nullptr) {
        *mark = MarkNone;
    }
}

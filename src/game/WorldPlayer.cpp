// The player's part of a frame: the entry flight, the ship's own update,
// its bullets against the enemies, body contact, and the respawn after a
// lost ship.
#include "game/EnemyControl.h"
#include "game/World.h"
#include "sprite/SpriteAnimation.h"

namespace {

// The entering ship hands over to the player at this pixel height.
constexpr float kEntryEndPixelY = 260.0f;

}  // namespace

void World::PlaceForEntryFlight() {
    player.x = 0.45f;
    player.y = 1.1f;
    player.hitPoints = 100;
    player.animationState = kShipEntering;
    player.animationIndex = 0;
    player.active = 1;
    player.up = 1;
}

void World::ResetPlayerSpeeds() {
    player.ySpeed = 0.1f;
    player.xSpeed = 0.1f;
    player.yBonusSpeed = 0.17f;
    player.xBonusSpeed = 0.17f;
}

void World::RespawnPlayer() {
    ResetPlayerSpeeds();
    PlaceForEntryFlight();
    player.bombs = 3;
    player.weaponType = kWeaponTwin;
    player.dying = 0;
}

void World::PlayerPass(float dt) {
    if (player.animationState == kShipEntering && player.y * kScreenPixelsY <= kEntryEndPixelY) {
        player.up = 0;
        player.animationState = kShipIdle;
    }
    const uint32_t volleys = player.volleys;
    if (player.Update(dt) == 0) {
        PlaySound(sounds.explosion, true);
        PlaySound(sounds.lost, false);
        shake.Kick(ScreenShake::kShipLost, 0.5f);
    }
    PlayerGunSounds(player.volleys != volleys);
    PlayerBullets(dt);
    PlayerContact();
    ItemPass(dt);
}

void World::RefreshHitArea(int j) {
    const EnemyShip& enemy = enemies[static_cast<size_t>(j)];
    // A bullet never looks at the area of an enemy that is not in play
    // (most of a stage's list, waiting or gone): it gets the default, which
    // promises nothing, instead of a walk through its layers.
    const SpriteAnimation* animation =
        enemy.active && !enemy.dying ? enemy.CurrentAnimation() : nullptr;
    hitAreas[static_cast<size_t>(j)] =
        animation != nullptr ? animation->HitAreaAt(enemy.animationClock) : HitArea();
}

void World::PlayerBullets(float dt) {
    EnemyShip* stageEnemies = Enemies();
    const int count = EnemyCount();
    // Every bullet is tested against every enemy: the enemies' hit areas are
    // found once, when the first live bullet comes, and again for an enemy
    // that a hit has changed.
    bool areasFound = false;
    for (int slot = 0; slot < player.BulletCount(); ++slot) {
        Bullet& bullet = player.BulletAt(slot);
        if (bullet.active != 1) {
            continue;
        }
        if (!areasFound) {
            hitAreas.resize(static_cast<size_t>(count));
            for (int j = 0; j < count; ++j) {
                RefreshHitArea(j);
            }
            areasFound = true;
        }
        const int hit = bullet.HitEnemies(stageEnemies, count, hitAreas.data());
        if (hit >= 0 && hit < count) {
            PlaySound(sounds.damage, false);
            switch (bullet.weaponType) {
                case kWeaponMissiles:
                case kWeaponTripleMissiles:
                case kWeaponRockets:
                case kWeaponSwarm:
                    SpawnExplosion(kExplosionBlast, bullet.x - 0.005f, bullet.y);
                    break;
                case kWeaponBeam:
                    SpawnExplosion(kExplosionBeam,
                                   bullet.x +
                                       static_cast<float>(bullet.width) * kUnitsPerPixelX * 0.5f -
                                       0.05f,
                                   bullet.y);
                    break;
                default:
                    SpawnExplosion(kExplosionSpark, bullet.x - 0.005f, bullet.y);
                    break;
            }
            stageEnemies[hit].TakeDamage(bullet.damage);
            RefreshHitArea(hit);
        }
        bullet.Move(dt);
    }
}

void World::PlayerContact() {
    // Contact repeats every frame the two overlap; the entering ship is not
    // hurt, the enemy is.
    for (EnemyShip& enemy : enemies) {
        if (enemy.active != 1 || enemy.dying) {
            continue;
        }
        if (!player.dying && player.TouchesObject(enemy)) {
            if (player.animationState != kShipEntering) {
                player.TakeDamage(1);
                chain.Break();
            }
            enemy.TakeDamage(1);
        }
    }
}

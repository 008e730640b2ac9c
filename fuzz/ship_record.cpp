// Feeds arbitrary bytes to the ship save record (as the stage and continue
// files hold it) and runs a few frames of ship and bullet logic on whatever
// loads. The first byte chooses whether the ship has a bullet pool.
#include <cstddef>
#include <cstdint>

#include "game/EnemyShip.h"
#include "util/Stream.h"

namespace {

class NullSink : public OutStream {
public:
    int Write(const void*, int size) override { return size; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    EnemyShip ship;
    if (data[0] & 1) {
        ship.ResetBullets(kBulletPoolSize);
    }
    MemoryInStream in(data + 1, size - 1);
    if (!ship.Load(in)) {
        return 0;
    }
    EnemyShip enemies[2] = {ship, ship};
    Ship player = ship;
    for (int frame = 0; frame < 4; ++frame) {
        ship.Update(0.016f);
        ship.Fire(0.016f, &player);
        ship.TouchesObject(player);
        for (int slot = 0; slot < ship.BulletCount(); ++slot) {
            Bullet& bullet = ship.BulletAt(slot);
            if (bullet.active) {
                bullet.HitEnemies(enemies, 2);
                bullet.Move(0.016f);
                bullet.HitPlayer(player);
            }
        }
        ship.TakeDamage(100000);
        ship.SetWeapon(frame * 7);
    }
    NullSink sink;
    ship.Save(sink);
    return 0;
}

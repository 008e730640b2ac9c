// Ship: a GameObject with hit points, an animation state, a gun fed by a
// pool of 20 bullets, and the weapon type (0..21) that picks both the
// firing pattern and the bullets' behaviour. The player's craft is a plain
// Ship; enemies are EnemyShips.
#pragma once

#include <cstdint>
#include <vector>

#include "game/Bullet.h"
#include "game/GameObject.h"
#include "game/Weapon.h"

class SpriteCollection;

// The bullet pool every ship gets from SetupGuns.
constexpr int kBulletPoolSize = 20;
// The most gun layers a ship keeps (sprites carry "G1" to "G4").
constexpr int kMaxGunLayers = 8;

// Ship animation states; the animation index follows them (SyncAnimation).
enum ShipAnimationState : int32_t {
    kShipIdle = 0,
    kShipMovingLeft = 1,
    kShipMovingRight = 2,
    kShipHit = 3,
    kShipExploding = 4,
    kShipEntering = 5,  // cannot be hurt
};

// Distance between two points rounded to the nearest 1/256.
float AimDistance(const Vec2& a, const Vec2& b);

class Ship : public GameObject {
public:
    Ship();
    ~Ship() override;
    Ship(const Ship&) = default;
    Ship& operator=(const Ship&) = default;

    // The GameObject record, 15 ship values, every pool bullet's record, then
    // the gun-layer count and indices. Load reads as many bullet records as
    // the pool holds (fresh bullets, then their records) and appends the gun
    // layers; it fails on a short stream or a gun-layer count outside
    // 0..kMaxGunLayers.
    bool Save(OutStream& out) const override;
    bool Load(InStream& in) override;

    // One frame: clock, dying, hit flash, movement within the bounds, auto
    // fire and the beams that follow the gun. Returns 0 in the frame in which
    // the ship starts dying, otherwise 1.
    virtual int Update(float dt);
    // The animation index takes the animation state when it is 0..5.
    virtual void SyncAnimation();

    // Finds the gun layers ("G1".."G4" in animation 0, in layer order),
    // stores the weapon type, fills an empty pool with 20 bullets and binds
    // every bullet to the bullet sprite.
    void SetupGuns(int32_t type, const SpriteCollection& collection);
    // Stores the weapon type and resets the speeds, bonus speeds and flags
    // of every idle bullet.
    void SetWeapon(int32_t type);
    // Places bullets for the current weapon type. The target (may be null)
    // is used only by the aimed type. 0 when the ship has no bullet pool.
    int Fire(float dt, const Ship* target);
    // Ignored while entering; otherwise starts the hit flash and takes the
    // amount from the hit points (which may go negative).
    void TakeDamage(int32_t amount);
    int CountLiveBullets() const;
    // Remembers `other` as the last contact and tests six probe points of
    // this ship against the other's current animation frame.
    bool TouchesObject(const GameObject& other);

    // Pool access. The pool holds 0 or up to kBulletPoolSize bullets.
    int BulletCount() const { return bulletCount; }
    Bullet& BulletAt(int slot) { return bullets[slot]; }
    const Bullet& BulletAt(int slot) const { return bullets[slot]; }
    // Replaces the pool by `count` fresh bullets (clamped to 0..20).
    void ResetBullets(int count);

    // The gun point of gun layer `gun` in pixels from the ship's origin: the
    // layer position at the animation clock plus half the picture's width
    // and its full height. A layer without a position at that time uses the
    // ship's centre.
    Vec2 GunPoint(int gun) const;

    int32_t firing = 0;      // 1 while the gun fires automatically
    int32_t deathLatch = 0;  // set when dying starts, cleared when the explosion ends
    int32_t dying = 0;
    int32_t hitFlash = 0;  // 1 for half a second after a hit
    int32_t animationState = kShipIdle;
    float gunTimer = 0.0f;  // seconds since the last shot
    float fireInterval = 0.5f;
    float fireDelay = 3.5f;  // enemy patterns start firing after this long
    float hitFlashTimer = 0.0f;
    // Offsets of the movement bounds from the screen edges, in units.
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    std::vector<int32_t> gunLayers;  // layer indices in animation 0
    int32_t hitPoints = 100;
    int32_t liveBulletCount = 0;  // refreshed every update
    int32_t reserved = 0;
    int32_t weaponType = kWeaponTwin;  // a Weapon, or any stored number
    int32_t bulletLimit = 15;
    int32_t patternStep = 0;                  // position in the rotating patterns
    int32_t burstOn = 1;                      // the laser bursts fire only while this is 1
    const GameObject* lastContact = nullptr;  // not owned, not saved
    int32_t bombs = 3;
    // Volleys fired so far (counted on, wrapping; not saved): the world
    // hears a shot by its change.
    uint32_t volleys = 0;

private:
    // The firing patterns (ShipFire.cpp).
    void FireTwin(float bulletYSpeed, float bulletXSpeed);
    void FireLaserBurst(int count, float ySpeedOfType);
    void FireHoming(int count);
    void FireBeam();
    void FireSweep();
    void FireQuad();
    void FireFan();
    void FireSwarm();
    void FireGunDrop();
    void FireAimed(const Ship& target);
    void FireGunSpread();
    void FireGunStar();
    void FireGunSpin();
    // True when `count` more bullets keep the live count within the limit.
    bool Fits(int count) const;
    void AddLive(int count);
    // The next idle bullet scanning from *cursor, wrapping round once; null
    // when every slot is taken. Leaves *cursor after the slot found.
    Bullet* NextFreeBullet(int* cursor);
    // Switches a bullet on with this ship's weapon type, speeds and flags;
    // bonus speeds 0.
    void Launch(Bullet& bullet, float bulletX, float bulletY, float bulletYSpeed,
                float bulletXSpeed, int32_t flagUp, int32_t flagDown, int32_t flagLeft,
                int32_t flagRight);
    // Where a bullet leaves gun `gun`: x centred on the gun point, y at it.
    Vec2 GunMuzzle(int gun, const Bullet& bullet) const;
    void FollowBeams();

    Bullet bullets[kBulletPoolSize];
    int32_t bulletCount = 0;
};

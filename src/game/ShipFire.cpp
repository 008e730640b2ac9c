// Ship::Fire and the firing patterns of the 22 weapon types: each stores the
// type's fire interval and bullet limit, then takes idle bullets from the
// pool and gives them positions, speeds and direction flags.
#include "game/Ship.h"

#include <cstdint>

#include "game/Weapon.h"

namespace {

// Fire interval and bullet limit per weapon type, in type order; a negative
// interval or limit keeps the ship's own value, a limit of 0 means the whole
// pool.
struct FireSettings {
    // Not used to look up the row; it lets InTypeOrder check that the row stands at its own
    // number.
    Weapon weapon;
    // Seconds between shots, copied to the ship's fireInterval unless negative.
    float interval;
    int32_t limit;
};

// Neither branch in Fire that sets the limit matches a negative value, so the ship's own limit
// stays.
constexpr int32_t kKeep = -1;
// Fire replaces this by the number of bullets the ship really has.
constexpr int32_t kPool = 0;

// Fire indexes this table directly by weapon type, so the place of a row matters as much as its
// values.
constexpr FireSettings kFireSettings[kWeaponTypeCount] = {
    {kWeaponTwin, 0.2f, 15},           {kWeaponRapidTwin, 0.12f, kPool},
    {kWeaponNone, -1.0f, kKeep},       {kWeaponMissiles, 0.3f, 12},
    {kWeaponTripleMissiles, 0.3f, 12}, {kWeaponRockets, 0.4f, 10},
    {kWeaponLaser, 0.04f, 8},          {kWeaponBeam, 0.045f, 20},
    {kWeaponDrop, -1.0f, kKeep},       {kWeaponAimed, -1.0f, kKeep},
    {kWeaponSpread, -1.0f, kKeep},     {kWeaponStar, -1.0f, kKeep},
    {kWeaponSpin, -1.0f, kKeep},       {kWeaponHeavyDrop, -1.0f, kKeep},
    {kWeaponSweep, 0.05f, kPool},      {kWeaponSlowSweep, 0.3f, kPool},
    {kWeaponQuad, 0.1f, kPool},        {kWeaponFan, 0.15f, kPool},
    {kWeaponSwarm, 0.2f, kPool},       {kWeaponLongLaser, 0.045f, 12},
    {kWeaponUnarmed, -1.0f, kKeep},    {kWeaponTripleLaser, 0.045f, 18},
};

// Evaluated at compile time, so a misplaced row stops the build and costs nothing while the game
// runs.
constexpr bool InTypeOrder(const FireSettings (&table)[kWeaponTypeCount]) {
    for (int32_t type = 0; type < kWeaponTypeCount; ++type) {
        if (table[type].weapon != type) {
            return false;
        }
    }
    return true;
}
// A row missing at the end is caught too: it would be filled with zeros, and weapon 0 does not
// match its index.
static_assert(InTypeOrder(kFireSettings), "kFireSettings is indexed by weapon type");

// One row of the sweep's ten-step cycle.
struct SweepStep {
    int32_t left;
    int32_t right;
    float ySpeed;
    float xSpeed;
};

// Each row has a total speed of about 0.5, turned by roughly 15, 7.5 or 0 degrees from straight
// up, so the sweep changes direction and not pace. The widest angle stands twice in a row at each
// end, including the wrap from the last row to the first.
constexpr SweepStep kSweep[10] = {
    {1, 0, 0.48295f, 0.1294f}, {1, 0, 0.4955f, 0.06525f}, {0, 0, 0.5f, 0.0f},
    {0, 1, 0.4955f, 0.06525f}, {0, 1, 0.48295f, 0.1294f}, {0, 1, 0.48295f, 0.1294f},
    {0, 1, 0.4955f, 0.06525f}, {0, 0, 0.5f, 0.0f},        {1, 0, 0.4955f, 0.06525f},
    {1, 0, 0.48295f, 0.1294f},
};

// Direction flags of one bullet of the star and spin patterns.
struct Direction {
    int32_t up;
    int32_t down;
    int32_t left;
    int32_t right;
    // Set on the rows with two flags; only these get the negative bonus speeds after launch.
    bool diagonal;
};

// All eight are launched together, one bullet each. Should the pool run out, the directions at the
// end are the ones lost.
constexpr Direction kStar[8] = {
    {0, 1, 0, 0, false}, {1, 0, 0, 0, false}, {0, 0, 0, 1, false}, {0, 0, 1, 0, false},
    {0, 1, 0, 1, true},  {0, 1, 1, 0, true},  {1, 0, 1, 0, true},  {1, 0, 0, 1, true},
};

// One row is used per bullet, with patternStep as the position, so the order of the rows is the
// order of the shots.
constexpr Direction kSpin[8] = {
    {0, 1, 0, 0, false}, {0, 1, 0, 1, true}, {0, 0, 0, 1, false}, {1, 0, 0, 1, true},
    {1, 0, 0, 0, false}, {1, 0, 1, 0, true}, {0, 1, 1, 0, true},  {0, 0, 1, 0, false},
};

// Object sizes are in pixels while positions are in units, so a size must be converted before it
// is added to an x; HeightUnits does the same for y.
float WidthUnits(const GameObject& object) {
    return static_cast<float>(object.width) * kUnitsPerPixelX;
}

float HeightUnits(const GameObject& object) {
    return static_cast<float>(object.height) * kUnitsPerPixelY;
}

}  // namespace

// 64-bit so that counts read from a damaged record cannot overflow.
bool Ship::Fits(int count) const {
    // With a limit of 15 and 14 bullets live, a pair is refused because 16 is over the limit; at
    // 13 it still fits.
    return int64_t{liveBulletCount} + count <= int64_t{bulletLimit};
}

void Ship::AddLive(int count) {
    const int64_t live = int64_t{liveBulletCount} + count;
    liveBulletCount = live > INT32_MAX ? INT32_MAX : static_cast<int32_t>(live);
}

// With the cursor at 19 in a pool of 20 the slots are tried in the order 19, 0, 1 and so on. An
// empty pool returns null before any division by its size. The slot is not reserved: it counts as
// taken only once Launch has switched it on.
Bullet* Ship::NextFreeBullet(int* cursor) {
    for (int visited = 0; visited < bulletCount; ++visited) {
        const int slot = (*cursor + visited) % bulletCount;
        if (bullets[slot].active == 0) {
            *cursor = (slot + 1) % bulletCount;
            return &bullets[slot];
        }
    }
    return nullptr;
}

void Ship::Launch(Bullet& bullet, float bulletX, float bulletY, float bulletYSpeed,
                  float bulletXSpeed, int32_t flagUp, int32_t flagDown, int32_t flagLeft,
                  int32_t flagRight) {
    bullet.active = 1;
    // The bullet carries its own copy of the type, so it goes on behaving as launched when the
    // ship changes weapon.
    bullet.weaponType = weaponType;
    bullet.x = bulletX;
    bullet.y = bulletY;
    bullet.ySpeed = bulletYSpeed;
    bullet.xSpeed = bulletXSpeed;
    // A reused bullet may still hold bonus speeds from its last flight. Patterns that want a bonus
    // must therefore set it after calling Launch.
    bullet.yBonusSpeed = 0.0f;
    bullet.xBonusSpeed = 0.0f;
    bullet.up = flagUp;
    bullet.down = flagDown;
    bullet.left = flagLeft;
    bullet.right = flagRight;
}

// The interval and limit are stored first, because the patterns test the limit. The result tells
// only whether there is a pool: 1 is also returned when the limit, a missing target or an unknown
// type kept the gun silent.
int Ship::Fire(float /*dt*/, const Ship* target) {
    if (bulletCount == 0) {
        return 0;
    }
    // The type may be any stored number, and it indexes the table below.
    if (weaponType < 0 || weaponType >= kWeaponTypeCount) {
        return 1;
    }
    const FireSettings& settings = kFireSettings[weaponType];
    if (settings.interval >= 0.0f) {
        fireInterval = settings.interval;
    }
    // For example, the rapid twin gun with a pool of 20 gets a limit of 20, the missiles get 12,
    // and a kKeep row passes both tests and changes nothing.
    if (settings.limit == kPool) {
        bulletLimit = bulletCount;
    } else if (settings.limit > 0) {
        bulletLimit = settings.limit;
    }

    switch (weaponType) {
        case kWeaponTwin:
            FireTwin(0.64f, 0.3f);
            break;
        case kWeaponRapidTwin:
            FireTwin(0.73f, 0.3f);
            break;
        case kWeaponRockets:
            FireTwin(0.4f, 0.5f);
            break;
        case kWeaponMissiles:
            FireHoming(2);
            break;
        case kWeaponTripleMissiles:
            FireHoming(3);
            break;
        case kWeaponLaser:
            FireLaserBurst(2, 1.5f);
            break;
        case kWeaponLongLaser:
            FireLaserBurst(2, 1.48f);
            break;
        case kWeaponTripleLaser:
            FireLaserBurst(3, 1.48f);
            break;
        case kWeaponBeam:
            FireBeam();
            break;
        case kWeaponDrop:
        case kWeaponHeavyDrop:
            FireGunDrop();
            break;
        case kWeaponAimed:
            // Update fires without a target, so this type needs a caller that passes one.
            if (target != nullptr) {
                FireAimed(*target);
            }
            break;
        case kWeaponSpread:
            FireGunSpread();
            break;
        case kWeaponStar:
            FireGunStar();
            break;
        case kWeaponSpin:
            FireGunSpin();
            break;
        case kWeaponSweep:
        case kWeaponSlowSweep:
            FireSweep();
            break;
        case kWeaponQuad:
            FireQuad();
            break;
        case kWeaponFan:
            FireFan();
            break;
        case kWeaponSwarm:
            FireSwarm();
            break;
        default:
            // kWeaponNone and kWeaponUnarmed have no gun.
            break;
    }
    return 1;
}

// Room for both bullets is checked before the first is launched, so the limit never splits a pair;
// only a pool with a single idle slot can.
void Ship::FireTwin(float bulletYSpeed, float bulletXSpeed) {
    if (!Fits(2)) {
        return;
    }
    static const float kOffsets[2] = {0.02f, 0.1f};
    int cursor = 0;
    for (float offset : kOffsets) {
        Bullet* bullet = NextFreeBullet(&cursor);
        if (bullet == nullptr) {
            return;
        }
        // Only the up flag is set; the height share starts the bullet half its own height below
        // the ship's y.
        Launch(*bullet, x + offset, y + HeightUnits(*bullet) * 0.5f, bulletYSpeed, bulletXSpeed, 1,
               0, 0, 0);
    }
    liveBulletCount = 2;
}

void Ship::FireLaserBurst(int count, float ySpeedOfType) {
    // Fire until `limit` beams are out, then wait until all of them are gone.
    if (liveBulletCount == 0) {
        burstOn = 1;
    } else if (liveBulletCount == bulletLimit) {
        burstOn = 0;
    }
    // With a limit of 8 and pairs, shots at 0, 2, 4 and 6 live beams bring the count to 8. The
    // next call switches the burst off, and it stays off until the count is back at 0. The switch
    // needs an exact match, which is why the limits 8 and 12 are multiples of 2 and the triple
    // laser's 18 is a multiple of 3.
    if (burstOn == 0 || !Fits(count)) {
        return;
    }
    // The first two entries are the side guns and the third is the middle one, reached only with a
    // count of 3. A higher count would read past the arrays.
    static const float kOffsetX[3] = {0.03f, 0.1f, 0.05f};
    static const float kHeightShare[3] = {0.5f, 0.5f, 0.1f};
    int cursor = 0;
    for (int i = 0; i < count; ++i) {
        Bullet* bullet = NextFreeBullet(&cursor);
        if (bullet == nullptr) {
            return;
        }
        Launch(*bullet, x + kOffsetX[i], y + HeightUnits(*bullet) * kHeightShare[i], ySpeedOfType,
               0.5f, 1, 0, 0, 0);
    }
    AddLive(count);
}

void Ship::FireHoming(int count) {
    if (!Fits(count)) {
        return;
    }
    int cursor = 0;
    // The order decides the roles: left, right, then middle, so a count of 2 leaves out the middle
    // missile.
    for (int i = 0; i < count; ++i) {
        Bullet* bullet = NextFreeBullet(&cursor);
        if (bullet == nullptr) {
            return;
        }
        up = down = left = right = 0;
        // The side missiles fall back and drift outward before they climb;
        // the middle one climbs straight.
        if (i == 0) {
            Launch(*bullet, x + 0.02f, y, 0.5f, 0.3f, 1, 0, 1, 0);
            bullet->xBonusSpeed = -0.2f;
        } else if (i == 1) {
            Launch(*bullet, x + 0.1f, y, 0.5f, 0.3f, 1, 0, 0, 1);
            bullet->xBonusSpeed = -0.2f;
        } else {
            Launch(*bullet, x + 0.055f, y, 0.6f, 0.0f, 1, 0, 0, 0);
        }
        // This outweighs the climbing speed of 0.5 or 0.6, which is what makes the missile fall
        // back at first. It has to follow Launch, which clears the bonus speeds.
        bullet->yBonusSpeed = -1.0f;
    }
    liveBulletCount = count;
}

void Ship::FireBeam() {
    if (!Fits(1)) {
        return;
    }
    int cursor = 0;
    Bullet* bullet = NextFreeBullet(&cursor);
    if (bullet == nullptr) {
        return;
    }
    // This x lasts only until FollowBeams, later in the same Update, puts the beam at its fixed
    // offset from the ship.
    Launch(*bullet, x + WidthUnits(*bullet) * 0.5f, y + 0.05f, 1.1f, 0.2f, 1, 0, 0, 0);
}

void Ship::FireSweep() {
    if (!Fits(1)) {
        return;
    }
    int cursor = 0;
    Bullet* bullet = NextFreeBullet(&cursor);
    if (bullet == nullptr) {
        return;
    }
    // The step can come from a saved record, and the spin pattern uses the same member, so it is
    // brought into the table's range before use.
    if (patternStep < 0 || patternStep > 9) {
        patternStep = 0;
    }
    const SweepStep& step = kSweep[patternStep];
    Launch(*bullet, x + 0.0625f, y - 0.025f, step.ySpeed, step.xSpeed, 1, 0, step.left, step.right);
    bullet->xBonusSpeed = 0.1f;
    bullet->yBonusSpeed = 0.57f;
    // Moves on only after a launch, so a shot held back by the limit or a full pool does not skip
    // a direction.
    patternStep = patternStep == 9 ? 0 : patternStep + 1;
    liveBulletCount = 1;
}

void Ship::FireQuad() {
    // This one waits for room for five: it skips at live >= limit - 4.
    if (!Fits(5)) {
        return;
    }
    // The offsets are even about 15/240 = 0.0625, the x the sweep fires from. The inner two start
    // higher, as y grows downward.
    static const Vec2 kOffsets[4] = {Vec2(5.0f / 240.0f, 0.0f), Vec2(10.0f / 240.0f, -0.025f),
                                     Vec2(20.0f / 240.0f, -0.025f), Vec2(25.0f / 240.0f, 0.0f)};
    int cursor = 0;
    for (const Vec2& offset : kOffsets) {
        Bullet* bullet = NextFreeBullet(&cursor);
        if (bullet == nullptr) {
            return;
        }
        Launch(*bullet, x + offset.x, y + offset.y, 0.97f, 0.0f, 1, 0, 0, 0);
    }
    liveBulletCount = 4;
}

void Ship::FireFan() {
    if (!Fits(5)) {
        return;
    }
    struct FanBullet {
        float ySpeed;
        float xSpeed;
        int32_t left;
        int32_t right;
    };
    // As in the sweep, each row keeps a total speed of about 0.5; the angles are roughly 25, 12.5
    // and 0 degrees to either side.
    static const FanBullet kFan[5] = {{0.453f, 0.211f, 1, 0},
                                      {0.488f, 0.108f, 1, 0},
                                      {0.5f, 0.0f, 0, 0},
                                      {0.488f, 0.108f, 0, 1},
                                      {0.453f, 0.211f, 0, 1}};
    int cursor = 0;
    for (const FanBullet& fan : kFan) {
        Bullet* bullet = NextFreeBullet(&cursor);
        if (bullet == nullptr) {
            return;
        }
        // The bullet may still have the picture of an earlier shot. Its size must be refreshed
        // before the launch, because its width is used to centre it.
        bullet->animationIndex = 0;
        bullet->RefreshSize();
        // Half the ship's width less half the bullet's: widths of 0.1 and 0.02 units start the
        // bullet at x + 0.04.
        Launch(*bullet, x + WidthUnits(*this) * 0.5f - WidthUnits(*bullet) * 0.5f, y, fan.ySpeed,
               fan.xSpeed, 1, 0, fan.left, fan.right);
        bullet->yBonusSpeed = 0.5f;
    }
    liveBulletCount = 5;
}

void Ship::FireSwarm() {
    if (!Fits(5)) {
        return;
    }
    struct SwarmBullet {
        float xBonus;
        int32_t left;
        int32_t right;
    };
    // They first sink and slide away from their flag's side, then climb and
    // curve out to it (the bullet behaviour step).
    static const SwarmBullet kSwarm[5] = {
        {-0.5f, 0, 1}, {-0.4f, 0, 1}, {0.0f, 0, 0}, {-0.4f, 1, 0}, {-0.5f, 1, 0}};
    int cursor = 0;
    for (const SwarmBullet& swarm : kSwarm) {
        Bullet* bullet = NextFreeBullet(&cursor);
        if (bullet == nullptr) {
            return;
        }
        // All five leave from the same point, so only the side flags and the bonus speeds set
        // below spread them out.
        Launch(*bullet, x + 0.0625f, y + 0.05f, 0.4f, 0.3f, 1, 0, swarm.left, swarm.right);
        // Larger than the climbing speed of 0.4, so the bullet sinks at first.
        bullet->yBonusSpeed = -0.6f;
        bullet->xBonusSpeed = swarm.xBonus;
    }
    liveBulletCount = 5;
}

// GunPoint gives pixels from the ship's origin, turned into units here. The bullet's present width
// is used for centring, so its picture should be settled before the call.
Vec2 Ship::GunMuzzle(int gun, const Bullet& bullet) const {
    const Vec2 point = GunPoint(gun);
    return Vec2(x + point.x * kUnitsPerPixelX - WidthUnits(bullet) * 0.5f,
                y + point.y * kUnitsPerPixelY);
}

void Ship::FireGunDrop() {
    // The limit is tested once for the whole volley, so with one place left each gun still drops a
    // bullet.
    if (!Fits(1)) {
        return;
    }
    int cursor = 0;
    for (int gun = 0; gun < static_cast<int>(gunLayers.size()); ++gun) {
        Bullet* bullet = NextFreeBullet(&cursor);
        if (bullet == nullptr) {
            return;
        }
        bullet->animationIndex = 8;
        // Brings the width in line with the picture just chosen, before GunMuzzle centres the
        // bullet by it.
        bullet->RefreshSize();
        const Vec2 muzzle = GunMuzzle(gun, *bullet);
        Launch(*bullet, muzzle.x, muzzle.y, 0.5f, 0.0f, 0, 1, 0, 0);
        // Counted bullet by bullet, so the total is right even if the pool runs out between two
        // guns.
        AddLive(1);
    }
}

void Ship::FireAimed(const Ship& target) {
    if (!Fits(1)) {
        return;
    }
    // Aim is taken from centre to centre, once for all guns, so the bullets of one volley fly
    // parallel and do not converge on the target.
    const Vec2 t(target.x + WidthUnits(target) * 0.5f, target.y + HeightUnits(target) * 0.5f);
    const Vec2 s(x + WidthUnits(*this) * 0.5f, y + HeightUnits(*this) * 0.5f);
    const float distance = AimDistance(t, s);
    int cursor = 0;
    for (int gun = 0; gun < static_cast<int>(gunLayers.size()); ++gun) {
        Bullet* bullet = NextFreeBullet(&cursor);
        if (bullet == nullptr) {
            return;
        }
        bullet->animationIndex = 8;
        bullet->RefreshSize();
        const Vec2 muzzle = GunMuzzle(gun, *bullet);
        Launch(*bullet, muzzle.x, muzzle.y, 0.6f, 0.0f, 0, 1, 0, 0);
        // A target on top of the ship (distance 0) gets a plain drop at the
        // aimed speed instead of a division by zero.
        if (distance > 0.0f) {
            // 0.6 units per second toward where the target is now.
            const float k = 1.0f / (distance * 1.6666666f);
            // A target 0.3 to the right and 0.4 below is 0.5 away, so k is 1.2 and the speeds are
            // 0.48 down and 0.36 across, 0.6 in all. The y speed keeps its sign under the fixed
            // down flag and is negative for a target above.
            bullet->ySpeed = (t.y - s.y) * k;
            // Across, the speed stays positive and the flag gives the side. A target straight
            // above or below keeps the launch values, speed 0 and no side flag.
            if (t.x > s.x) {
                bullet->xSpeed = (t.x - s.x) * k;
                bullet->right = 1;
            } else if (t.x < s.x) {
                bullet->xSpeed = (s.x - t.x) * k;
                bullet->left = 1;
            }
        }
        AddLive(1);
    }
}

void Ship::FireGunSpread() {
    int cursor = 0;
    for (int gun = 0; gun < static_cast<int>(gunLayers.size()); ++gun) {
        // Tested for each gun, as the count grows inside the loop: with a limit of 15 and 10 live,
        // the first gun fires and makes 13, and the second is skipped because it would reach 16.
        if (!Fits(3)) {
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            Bullet* bullet = NextFreeBullet(&cursor);
            if (bullet == nullptr) {
                return;
            }
            bullet->animationIndex = 8;
            const Vec2 muzzle = GunMuzzle(gun, *bullet);
            // The first bullet goes down and left, the second straight down, the third down and
            // right.
            Launch(*bullet, muzzle.x, muzzle.y, 0.5f, 0.2f, 0, 1, i == 0 ? 1 : 0, i == 2 ? 1 : 0);
        }
        AddLive(3);
    }
}

void Ship::FireGunStar() {
    int cursor = 0;
    for (int gun = 0; gun < static_cast<int>(gunLayers.size()); ++gun) {
        // A star is launched whole or not at all as far as the limit goes: with a limit of 15, at
        // most 7 bullets may be live beforehand.
        if (!Fits(8)) {
            continue;
        }
        for (const Direction& direction : kStar) {
            Bullet* bullet = NextFreeBullet(&cursor);
            if (bullet == nullptr) {
                return;
            }
            bullet->animationIndex = 12;
            const Vec2 muzzle = GunMuzzle(gun, *bullet);
            Launch(*bullet, muzzle.x, muzzle.y, 0.5f, 0.5f, direction.up, direction.down,
                   direction.left, direction.right);
            // Done after Launch, which would otherwise clear these values.
            if (direction.diagonal) {
                bullet->xBonusSpeed = -0.0844f;
                bullet->yBonusSpeed = -0.1812f;
            }
        }
        AddLive(8);
    }
}

void Ship::FireGunSpin() {
    if (!Fits(1)) {
        return;
    }
    int cursor = 0;
    for (int gun = 0; gun < static_cast<int>(gunLayers.size()); ++gun) {
        Bullet* bullet = NextFreeBullet(&cursor);
        if (bullet == nullptr) {
            return;
        }
        // The sweep shares this member and may leave it at 8 or 9, which are outside this table of
        // eight.
        if (patternStep < 0 || patternStep > 7) {
            patternStep = 0;
        }
        const Direction& direction = kSpin[patternStep];
        bullet->animationIndex = 11;
        const Vec2 muzzle = GunMuzzle(gun, *bullet);
        Launch(*bullet, muzzle.x, muzzle.y, 0.7f, 0.7f, direction.up, direction.down,
               direction.left, direction.right);
        if (direction.diagonal) {
            bullet->xBonusSpeed = -0.1414f;
            bullet->yBonusSpeed = -0.1414f;
        }
        // Advances for each gun, not each call: two guns starting at step 0 use rows 0 and 1, and
        // the next call uses rows 2 and 3.
        patternStep = patternStep == 7 ? 0 : patternStep + 1;
        liveBulletCount = 1;
    }
}

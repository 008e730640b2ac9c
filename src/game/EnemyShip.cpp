// EnemyShip: defaults and the 52-byte movement-pattern record.
#include "game/EnemyShip.h"

#include "util/Stream.h"

// Gives a new enemy its starting values and adds the pattern values to the Ship save record. The
// assignments sit in the body because these fields are inherited, and they replace what the base
// constructors set. Save and Load run the Ship part first and must keep the same field order.
EnemyShip::EnemyShip() {
    spriteIndex = 1;
    animationIndex = 0;
    ySpeed = 0.1f;
    xSpeed = 0.2f;
    dying = 0;
    weaponType = kWeaponDrop;
}

EnemyShip::~EnemyShip() = default;

bool EnemyShip::Save(OutStream& out) const {
    return Ship::Save(out) && WriteInt32(out, spare1) && WriteInt32(out, entryTick) &&
           WriteInt32(out, movementStep) && WriteInt32(out, spare2) &&
           WriteInt32(out, scoreValue) && WriteInt32(out, entered) && WriteFloat(out, leftReach) &&
           WriteFloat(out, rightReach) && WriteFloat(out, spare3) && WriteFloat(out, spare4) &&
           WriteFloat(out, homePosition.x) && WriteFloat(out, homePosition.y) &&
           WriteInt32(out, movementPattern);
}

bool EnemyShip::Load(InStream& in) {
    // Reading stops at the first failure, and fields read before it keep their new values, so
    // after false the enemy is partly overwritten.
    return Ship::Load(in) && ReadInt32(in, &spare1) && ReadInt32(in, &entryTick) &&
           ReadInt32(in, &movementStep) && ReadInt32(in, &spare2) && ReadInt32(in, &scoreValue) &&
           ReadInt32(in, &entered) && ReadFloat(in, &leftReach) && ReadFloat(in, &rightReach) &&
           ReadFloat(in, &spare3) && ReadFloat(in, &spare4) && ReadFloat(in, &homePosition.x) &&
           ReadFloat(in, &homePosition.y) && ReadInt32(in, &movementPattern);
}

// Camera: nudging the target, easing the offset toward it, and its record.
#include "game/Camera.h"

#include <cmath>

#include "util/Stream.h"

// Keeps a view offset trailing behind a target. The nudges move targetX at full speed within minX
// and maxX, while Update moves x and y toward the target at speeds scaled by the factors. Update
// acts only on directions whose bit is set and the nudges set none, so the bits have to be set
// separately before an update can move anything.
void Camera::NudgeLeft(float dt) {
    targetX -= (xSpeed + extraXSpeed) * dt;
    if (targetX < minX) {
        targetX = minX;
    }
}

void Camera::NudgeRight(float dt) {
    targetX += (xSpeed + extraXSpeed) * dt;
    if (targetX > maxX) {
        targetX = maxX;
    }
}

bool Camera::Update(float dt) {
    elapsed += dt;
    const float oldX = x;
    const float oldY = y;
    const float yStep = (yFactor * ySpeed + extraYSpeed) * dt;
    if ((bits & kCameraUp) != 0) {
        // Lands exactly on the target when the step would reach or pass it: from 0.10 toward 0.09,
        // a step of 0.02 gives 0.09.
        y = (y - yStep > targetY) ? y - yStep : targetY;
    }
    if ((bits & kCameraDown) != 0) {
        y = (y + yStep < targetY) ? y + yStep : targetY;
    }
    // Sideways the offset stops short of the target rather than landing on it.
    const float xStep = (xFactor * xSpeed + extraXSpeed) * dt;
    // With the default speed and factor, no extra speed and a dt of 0.02, the step is 0.003, so
    // the offset rests once the gap is no larger than that.
    if ((bits & kCameraLeft) != 0 && x - xStep > targetX) {
        x -= xStep;
    }
    if ((bits & kCameraRight) != 0 && x + xStep < targetX) {
        x += xStep;
    }
    // Exact comparison works because an offset that no branch moved still holds the very value
    // copied above.
    if (x == oldX && y == oldY) {
        bits = 0;
        return false;
    }
    return true;
}

bool Camera::Save(OutStream& out) const {
    return WriteFloat(out, extraXSpeed) && WriteFloat(out, extraYSpeed) && WriteFloat(out, minX) &&
           WriteFloat(out, maxX) && WriteFloat(out, minY) && WriteFloat(out, maxY) &&
           WriteFloat(out, elapsed) && WriteFloat(out, x) && WriteFloat(out, y) &&
           WriteFloat(out, targetX) && WriteFloat(out, targetY) && WriteFloat(out, xSpeed) &&
           WriteFloat(out, ySpeed) && WriteFloat(out, xFactor) && WriteFloat(out, yFactor) &&
           WriteInt32(out, bits);
}

bool Camera::Load(InStream& in) {
    Camera read;
    // This order must match the writes in Save, as the record carries nothing to tell one float
    // from another.
    float* const floats[] = {&read.extraXSpeed, &read.extraYSpeed, &read.minX,    &read.maxX,
                             &read.minY,        &read.maxY,        &read.elapsed, &read.x,
                             &read.y,           &read.targetX,     &read.targetY, &read.xSpeed,
                             &read.ySpeed,      &read.xFactor,     &read.yFactor};
    for (float* value : floats) {
        // A NaN must be kept out because it fails every comparison, so the limits in the nudges
        // would never catch it.
        if (!ReadFloat(in, value) || !std::isfinite(*value)) {
            return false;
        }
    }
    if (!ReadInt32(in, &read.bits)) {
        return false;
    }
    *this = read;
    return true;
}

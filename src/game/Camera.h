// Camera: the view offset of the playfield in screen units, with the target
// it eases toward and the limits the left and right nudges keep it in. The
// gameplay screen draws every object shifted by the offset and saves the
// sixteen values with a continued game.
#pragma once

#include <cstdint>

class InStream;
class OutStream;

// Direction bits: which way Update moves the offset toward the target.
enum CameraBits : int32_t {
    kCameraUp = 1,
    kCameraDown = 2,
    kCameraLeft = 4,
    kCameraRight = 8,
};

struct Camera {
    // Speeds in screen units per second; the factors scale them while the
    // offset eases toward the target.
    static constexpr float kDefaultSpeed = 0.3f;
    static constexpr float kDefaultFactor = 0.5f;
    // The saved record: 16 values of 4 bytes.
    static constexpr int kRecordSize = 64;

    // Target x moves left by the x speed, not below min x.
    void NudgeLeft(float dt);
    // Target x moves right by the x speed, not above max x.
    void NudgeRight(float dt);
    // Moves the offset toward the target along the set bits. False, with the
    // bits cleared, when nothing moved.
    bool Update(float dt);

    // The 16 values in field order.
    bool Save(OutStream& out) const;
    // Reads into a copy and takes it only when all 64 bytes were there and
    // every float is finite.
    bool Load(InStream& in);

    // Fields in the order they are saved.
    float extraXSpeed = 0.0f;
    float extraYSpeed = 0.0f;
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    float elapsed = 0.0f;  // seconds of updates
    float x = 0.0f;        // the view offset
    float y = 0.0f;
    float targetX = 0.0f;
    float targetY = 0.0f;
    float xSpeed = kDefaultSpeed;
    float ySpeed = kDefaultSpeed;
    float xFactor = kDefaultFactor;
    float yFactor = kDefaultFactor;
    int32_t bits = 0;  // CameraBits
};

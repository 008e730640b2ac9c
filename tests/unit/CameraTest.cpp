// Camera: the nudges stay within the limits, the offset eases toward the
// target along the set bits only, and the record keeps all 16 values.
#include "game/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "util/Stream.h"

namespace {

TEST(Camera, NudgesMoveTheTargetAndStopAtTheLimits) {
    Camera camera;
    camera.minX = -0.1f;
    camera.maxX = 0.2f;
    camera.extraXSpeed = 0.1f;
    camera.NudgeRight(0.25f);  // (0.3 + 0.1) * 0.25
    EXPECT_FLOAT_EQ(camera.targetX, 0.1f);
    camera.NudgeRight(1.0f);
    EXPECT_FLOAT_EQ(camera.targetX, 0.2f);
    camera.NudgeLeft(0.5f);
    EXPECT_FLOAT_EQ(camera.targetX, 0.0f);
    camera.NudgeLeft(10.0f);
    EXPECT_FLOAT_EQ(camera.targetX, -0.1f);
    EXPECT_EQ(camera.x, 0.0f) << "nudges move only the target";
}

// A new camera has all its limits at zero, so both nudges are clamped back to 0 and Update finds
// nothing to do. It still adds dt to elapsed and clears the direction bits.
TEST(Camera, WithAllLimitsZeroNothingEverMoves) {
    Camera camera;
    camera.NudgeLeft(1.0f);
    camera.NudgeRight(1.0f);
    camera.bits = kCameraLeft | kCameraRight | kCameraUp | kCameraDown;
    EXPECT_FALSE(camera.Update(0.5f));
    EXPECT_EQ(camera.x, 0.0f);
    EXPECT_EQ(camera.y, 0.0f);
    EXPECT_EQ(camera.bits, 0);
    EXPECT_FLOAT_EQ(camera.elapsed, 0.5f);
}

TEST(Camera, UpdateEasesTowardTheTarget) {
    // Steps for dt 1: y by 0.5 * 0.3 = 0.15, x by the same.
    struct Case {
        const char* what;
        int32_t bits;
        float x, y, targetX, targetY;
        float wantX, wantY;
        bool moved;
    };
    // The axes end differently. Vertically, a step that would pass the target lands on it and
    // counts as a move: from 0.1 up by 0.15 gives 0, not -0.05. Horizontally, such a step is not
    // taken at all, so x stays at 0.1 and Update reports no move.
    const Case cases[] = {
        {"up, far from the target", kCameraUp, 0, 1.0f, 0, 0, 0, 0.85f, true},
        {"up snaps onto a near target", kCameraUp, 0, 0.1f, 0, 0, 0, 0.0f, true},
        {"up with a target below snaps to it", kCameraUp, 0, 0.0f, 0, 0.5f, 0, 0.5f, true},
        {"down, far from the target", kCameraDown, 0, 0, 0, 1.0f, 0, 0.15f, true},
        {"down snaps onto a near target", kCameraDown, 0, 0.9f, 0, 1.0f, 0, 1.0f, true},
        {"left, far from the target", kCameraLeft, 1.0f, 0, 0, 0, 0.85f, 0, true},
        {"left stops short of a near target", kCameraLeft, 0.1f, 0, 0, 0, 0.1f, 0, false},
        {"right, far from the target", kCameraRight, 0, 0, 1.0f, 0, 0.15f, 0, true},
        {"right stops short of a near target", kCameraRight, 0.9f, 0, 1.0f, 0, 0.9f, 0, false},
        {"unset bits do nothing", kCameraLeft, 0, 0, 1.0f, 1.0f, 0, 0, false},
        {"two bits at once", kCameraDown | kCameraRight, 0, 0, 1.0f, 1.0f, 0.15f, 0.15f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Camera camera;
        camera.bits = c.bits;
        camera.x = c.x;
        camera.y = c.y;
        camera.targetX = c.targetX;
        camera.targetY = c.targetY;
        EXPECT_EQ(camera.Update(1.0f), c.moved);
        EXPECT_FLOAT_EQ(camera.x, c.wantX);
        EXPECT_FLOAT_EQ(camera.y, c.wantY);
        // Bits survive an update that moved something, even one that snapped onto the target, and
        // are cleared by the first update that moves nothing.
        EXPECT_EQ(camera.bits, c.moved ? c.bits : 0);
    }
}

TEST(Camera, ExtraSpeedsAddToTheEasedSteps) {
    Camera camera;
    camera.extraXSpeed = 0.05f;
    camera.extraYSpeed = 0.1f;
    camera.targetX = 1.0f;
    camera.targetY = 1.0f;
    camera.bits = kCameraRight | kCameraDown;
    EXPECT_TRUE(camera.Update(1.0f));
    EXPECT_FLOAT_EQ(camera.x, 0.2f);
    EXPECT_FLOAT_EQ(camera.y, 0.25f);
}

// Fills the fields with 1 to 15 in the order the record stores them, and bits with 16. As no two
// values are equal, a swapped pair shows up in the saved bytes. The order of this list is the
// expected record layout, so it has to change together with Save and Load.
Camera NumberedCamera() {
    Camera camera;
    float* const fields[] = {
        &camera.extraXSpeed, &camera.extraYSpeed, &camera.minX,   &camera.maxX,    &camera.minY,
        &camera.maxY,        &camera.elapsed,     &camera.x,      &camera.y,       &camera.targetX,
        &camera.targetY,     &camera.xSpeed,      &camera.ySpeed, &camera.xFactor, &camera.yFactor};
    float value = 1.0f;
    for (float* field : fields) {
        *field = value;
        value += 1.0f;
    }
    camera.bits = 16;
    return camera;
}

TEST(Camera, RecordIsSixteenValuesInFieldOrder) {
    MemoryOutStream out;
    ASSERT_TRUE(NumberedCamera().Save(out));
    const std::vector<uint8_t>& bytes = out.Bytes();
    ASSERT_EQ(bytes.size(), static_cast<size_t>(Camera::kRecordSize));
    for (int i = 0; i < 15; ++i) {
        float value = 0;
        // Copies the bytes out instead of casting the pointer, which would break the aliasing
        // rules.
        std::memcpy(&value, bytes.data() + 4 * i, 4);
        EXPECT_EQ(value, static_cast<float>(i + 1)) << "value " << i;
    }
    // The bits take the last four bytes, lowest byte first, so 16 sits in byte 60 and the other
    // three are zero.
    EXPECT_EQ(bytes[60], 16);
    EXPECT_EQ(bytes[61] | bytes[62] | bytes[63], 0);

    Camera back;
    MemoryInStream in(bytes.data(), bytes.size());
    ASSERT_TRUE(back.Load(in));
    // Save's order was checked above, so equal bytes after a round trip show that Load put each
    // value back into its own field.
    MemoryOutStream again;
    ASSERT_TRUE(back.Save(again));
    EXPECT_EQ(again.Bytes(), bytes);
}

TEST(Camera, LoadRejectsShortAndNonFiniteRecordsAndKeepsItsValues) {
    MemoryOutStream out;
    ASSERT_TRUE(NumberedCamera().Save(out));
    // Only the last byte of bits is cut off; all fifteen floats are still complete. A Load that
    // stored values as it read them would therefore be caught here.
    const std::vector<uint8_t> shortRecord(out.Bytes().begin(),
                                           out.Bytes().begin() + Camera::kRecordSize - 1);
    std::vector<uint8_t> notANumber = out.Bytes();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values are four bytes each, so offset 28 is the eighth, x, and offset 8 below is the third,
    // minX.
    std::memcpy(notANumber.data() + 28, &nan, 4);  // x
    std::vector<uint8_t> infinite = out.Bytes();
    const float inf = std::numeric_limits<float>::infinity();
    std::memcpy(infinite.data() + 8, &inf, 4);  // min x

    const std::vector<uint8_t>* const records[] = {&shortRecord, &notANumber, &infinite};
    for (const std::vector<uint8_t>* bytes : records) {
        Camera camera;
        // Differs from both the default 0 and the 8 in the numbered record, so either a reset or a
        // partial load would show.
        camera.x = 0.25f;
        MemoryInStream in(bytes->data(), bytes->size());
        EXPECT_FALSE(camera.Load(in));
        EXPECT_EQ(camera.x, 0.25f);
        EXPECT_EQ(camera.xSpeed, Camera::kDefaultSpeed);
    }
}

}  // namespace

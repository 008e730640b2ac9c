// The frame pacer: no more than 60 presents a second whatever the display
// does, and no waiting on top of a refresh wait that already paces.
#include <gtest/gtest.h>

#include "platform/sdl/SdlPacer.h"

namespace platform::sdl {
namespace {

constexpr int64_t kPeriod = FramePacer::kPeriodUs;

// Presents `frames` frames, each `workUs` after the previous present
// ended, waiting as the pacer says; `presentUs` is how long the present
// itself blocks. Returns the time after the last present.
int64_t RunFrames(FramePacer* pacer, int64_t start, int frames, int64_t workUs, int64_t presentUs) {
    int64_t now = start;
    for (int i = 0; i < frames; ++i) {
        now += workUs;
        now += pacer->WaitBefore(now);
        now += presentUs;
        pacer->Presented(now);
    }
    return now;
}

TEST(SdlFramePacer, HoldsAFastLoopTo60PerSecond) {
    struct Case {
        bool refreshWait;
        int refreshHz;
    };
    // No refresh wait, a 144 Hz refresh, an unknown refresh rate.
    const Case cases[] = {{false, 60}, {true, 144}, {true, 0}, {false, 0}};
    for (const Case& c : cases) {
        FramePacer pacer;
        pacer.Configure(c.refreshWait, c.refreshHz);
        EXPECT_TRUE(pacer.Waits());
        const int64_t end = RunFrames(&pacer, 1000000, 61, 200, 300);
        // 60 intervals after the first present take a second.
        EXPECT_GE(end - 1000000, 60 * kPeriod) << c.refreshHz;
        EXPECT_LT(end - 1000000, 60 * kPeriod + 2000) << c.refreshHz;
    }
}

TEST(SdlFramePacer, DoesNotWaitOnTopOfA60HzRefreshWait) {
    FramePacer pacer;
    pacer.Configure(true, 60);
    EXPECT_FALSE(pacer.Waits());
    // The present blocks until the refresh: no wait is ever added.
    int64_t now = 0;
    for (int i = 0; i < 3 * FramePacer::kTrialFrames; ++i) {
        now += 2000;
        EXPECT_EQ(pacer.WaitBefore(now), 0);
        now += kPeriod - 2000;
        pacer.Presented(now);
    }
    EXPECT_FALSE(pacer.Waits());
}

TEST(SdlFramePacer, StartsWaitingWhenTheRefreshWaitDoesNotHold) {
    FramePacer pacer;
    pacer.Configure(true, 60);
    // A virtual display returns from every present at once.
    int64_t now = RunFrames(&pacer, 0, FramePacer::kTrialFrames + 1, 500, 100);
    EXPECT_TRUE(pacer.Waits());
    // From there on: 60 per second, and no long stall on the switch.
    const int64_t wait = pacer.WaitBefore(now + 500);
    EXPECT_LE(wait, kPeriod);
    const int64_t start = now;
    now = RunFrames(&pacer, now, 60, 500, 100);
    EXPECT_GE(now - start, 59 * kPeriod);
}

TEST(SdlFramePacer, SlowFramesAreNotDelayedAndAStallDoesNotCauseABurst) {
    FramePacer pacer;
    pacer.Configure(false, 0);
    int64_t now = RunFrames(&pacer, 0, 1, 0, 0);
    // A frame that takes longer than a period is presented at once.
    now += 25000;
    EXPECT_EQ(pacer.WaitBefore(now), 0);
    pacer.Presented(now);
    // After a half-second stall the next frame waits a whole period again
    // instead of several frames following at once.
    now += 500000;
    EXPECT_EQ(pacer.WaitBefore(now), 0);
    pacer.Presented(now);
    EXPECT_EQ(pacer.WaitBefore(now + 1000), kPeriod - 1000);
}

}  // namespace
}  // namespace platform::sdl

// The frame pacer: a 60 Hz grid of present times, and the check that a
// renderer's refresh wait really holds presenting to 60 Hz.
#include "platform/sdl/SdlPacer.h"

namespace platform::sdl {

void FramePacer::Configure(bool refreshWait, int refreshHz) {
    waits_ = !(refreshWait && refreshHz > 0 && refreshHz <= 61);
    started_ = false;
    trialCount_ = 0;
}

int64_t FramePacer::WaitBefore(int64_t nowUs) const {
    if (!waits_ || !started_ || nowUs >= nextUs_) {
        return 0;
    }
    return nextUs_ - nowUs;
}

void FramePacer::Presented(int64_t nowUs) {
    if (!started_) {
        started_ = true;
        nextUs_ = nowUs + kPeriodUs;
        trialStartUs_ = nowUs;
        trialCount_ = 0;
        return;
    }
    // Stay on the grid while less than a period late, so the average is
    // exactly 60 Hz; after a longer stall start a new grid rather than
    // presenting a burst of frames to catch up.
    if (waits_) {
        nextUs_ = nowUs - nextUs_ < kPeriodUs ? nextUs_ + kPeriodUs : nowUs + kPeriodUs;
        return;
    }
    nextUs_ = nowUs + kPeriodUs;
    if (++trialCount_ == kTrialFrames) {
        // 30 refreshes at 60 Hz take 500 ms; clearly less means no real wait.
        if (nowUs - trialStartUs_ < kTrialFrames * kPeriodUs * 9 / 10) {
            waits_ = true;
        }
        trialCount_ = 0;
        trialStartUs_ = nowUs;
    }
}

}  // namespace platform::sdl

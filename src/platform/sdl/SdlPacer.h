// Keeps presentation at no more than 60 frames a second. The game's main
// loop draws as fast as it is let through, so the pace of presenting is
// the pace of the game, and without a limit it would burn a whole core.
// Plain logic on a microsecond clock that the caller reads, so it is
// tested without waiting.
#pragma once

#include <cstdint>

namespace platform::sdl {

class FramePacer {
public:
    static constexpr int64_t kPeriodUs = 16667;  // 60 Hz
    // Presents counted before deciding whether the renderer's own wait
    // for the refresh really holds presenting to 60 Hz.
    static constexpr int kTrialFrames = 30;

    // refreshWait: presenting waits for a display refresh of `refreshHz`
    // (0 when unknown). A refresh of 60 Hz or less paces by itself, and
    // waiting on top of it would miss refreshes; anything else is paced
    // here by waiting.
    void Configure(bool refreshWait, int refreshHz);

    // How long to wait before presenting at time nowUs.
    int64_t WaitBefore(int64_t nowUs) const;
    // Records a present that finished at nowUs. If the renderer claimed to
    // wait for the refresh but presents come faster than 60 Hz (a virtual
    // display, a driver that ignores the request), waiting starts here.
    void Presented(int64_t nowUs);

    bool Waits() const { return waits_; }

private:
    bool waits_ = true;
    bool started_ = false;
    int64_t nextUs_ = 0;  // earliest time of the next present
    int trialCount_ = 0;  // presents since trialStartUs_
    int64_t trialStartUs_ = 0;
};

}  // namespace platform::sdl

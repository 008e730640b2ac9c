// ScorePopups: the pool of rising kill points.
#include "game/ScorePopups.h"

#include <algorithm>

void ScorePopups::Clear() {
    for (ScorePopup& popup : popups) {
        popup = ScorePopup();
    }
}

void ScorePopups::Spawn(int32_t points, float x, float y) {
    ScorePopup* slot = &popups[0];
    for (ScorePopup& popup : popups) {
        // A free record ends the search, so an active pop-up is replaced only when all 16 are in
        // use.
        if (popup.active == 0) {
            slot = &popup;
            break;
        }
        // Strictly greater, so among equal ages the lowest slot is taken.
        if (popup.clock > slot->clock) {
            slot = &popup;  // the oldest, should all be in use
        }
    }
    *slot = ScorePopup{1, points, x, y, 0.0f};
}

void ScorePopups::Step(float dt) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(dt > 0.0f)) {
        return;
    }
    for (ScorePopup& popup : popups) {
        if (popup.active == 0) {
            continue;
        }
        popup.clock += dt;
        popup.y -= kRisePixelsPerSecond * dt;
        if (popup.clock >= kLifeSeconds) {
            popup.active = 0;
        }
    }
}

int ScorePopups::Opacity(const ScorePopup& popup) {
    // Fully there for the first half, then fading out.
    const float half = kLifeSeconds * 0.5f;
    if (popup.clock <= half) {
        return 64;
    }
    // With a half life of 0.45 s, a clock of 0.7 leaves 0.2 / 0.45, about 0.44, which gives 28.
    // The clamp holds a clock past the end at 0.
    const float left = (kLifeSeconds - popup.clock) / half;
    return std::clamp(static_cast<int>(left * 64.0f), 0, 64);
}

int ScorePopups::ActiveCount() const {
    return static_cast<int>(
        std::count_if(popups, popups + kCount, [](const ScorePopup& p) { return p.active != 0; }));
}

// The heads-up display: the energy bar that eases down after damage, the
// frame, the lives, one icon per bomb, the six-digit score and the boss
// warning; and the numbers drawn digit by digit from "NUMERIC".
#include <cstdint>

#include "context/GameContext.h"
#include "game/GameplayState.h"
#include "sprite/SpriteCollection.h"

namespace {

constexpr int32_t kHudFrame = 0;
constexpr int32_t kHudFrameTop = 1;
constexpr int32_t kBombIcon = 2;
constexpr int32_t kBarSegment = 3;
constexpr int32_t kWarningBanner = 3;  // of the banner entry
// The warning shows between these seconds after the boss came near.
constexpr float kWarningFrom = 1.0f;
constexpr float kWarningUntil = 2.7f;
constexpr int kDigitSpacing = 14;
// Icons are drawn only while they start on the screen.
constexpr int kScreenWidth = 240;

}  // namespace

void GameplayState::SettleEnergyBar() {
    // Widened: hit points come from saved games too.
    const int64_t scaled = static_cast<int64_t>(world.player.hitPoints) * 30;
    float target = static_cast<float>(scaled) * 0.01f;
    target = target > 0.0f ? static_cast<float>(static_cast<int64_t>(target)) : 0.0f;
    if (target > kFullEnergyBar) {
        target = kFullEnergyBar;
    }
    if (energyBar <= target) {
        energyBar = target;
    }
}

void GameplayState::RenderHud() {
    const Ship& player = world.player;
    const int segments =
        energyBar < kFullEnergyBar ? static_cast<int>(energyBar) : static_cast<int>(kFullEnergyBar);
    for (int i = 0; i < segments; ++i) {
        DrawAnimation(kHudSprite, kBarSegment, Vec2(static_cast<float>(95 + 2 * i), 303.0f),
                      barColour);
    }
    DrawAnimation(kHudSprite, kHudFrame, Vec2(0.0f, 0.0f), energyBar);
    DrawAnimation(kHudSprite, kHudFrameTop, Vec2(0.0f, 0.0f), 0.0f);
    DrawNumber(world.lives, 1, 30, 295);
    for (int i = 0; i < player.bombs && 165 + 15 * i < kScreenWidth; ++i) {
        DrawAnimation(kHudSprite, kBombIcon, Vec2(static_cast<float>(165 + 15 * i), 303.0f), 0.0f);
    }
    DrawNumber(world.score, 6, 135, 5);
    RenderHudDetails();
    if (warningTime > kWarningFrom && warningTime < kWarningUntil) {
        DrawAnimation(kBannerSprite, kWarningBanner, Vec2(0.0f, 0.0f), warningTime);
    }
}

void GameplayState::DrawNumber(int32_t value, int minDigits, int x, int y) {
    if (numeric == nullptr) {
        return;
    }
    String text(value, 10);
    while (text.Length() < minDigits) {
        text = "0" + text;
    }
    for (int i = 0; i < text.Length(); ++i) {
        const int c = text.CharAt(i);
        const SpriteAnimation* digit =
            (c >= '0' && c <= '9') ? numeric->GetAnimation(c - '0') : nullptr;
        if (digit != nullptr) {
            digit->Draw(Game().display,
                        Vec2(static_cast<float>(x + kDigitSpacing * i), static_cast<float>(y)),
                        time);
        }
    }
}

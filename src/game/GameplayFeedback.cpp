// The gameplay screen's feedback, each part behind its setting: the shake
// of the playfield, the hit box dot while the fire key is held, the kill
// pop-ups, the tally on the stage clear banner, and the heads-up display's
// details (the boss's health bar, the weapon line and level beside the
// energy bar, the scoring rules and the chain beside the score).
#include <cstdint>

#include "context/GameContext.h"
#include "game/BossBar.h"
#include "game/Collision.h"
#include "game/GameplayState.h"
#include "game/WeaponLevel.h"
#include "gfx/Draw.h"
#include "gfx/PixelFont.h"
#include "screens/SettingsList.h"

namespace {

// The tally comes up this many seconds into the stage clear banner.
constexpr float kTallyFrom = 0.6f;
constexpr int kTallyTop = 192;
// The weapon's line and level sit above the energy bar, in its frame.
constexpr int kWeaponLeft = 95;
constexpr int kWeaponRight = 155;
constexpr int kWeaponTop = 294;
// The rules and the chain sit under the score panel, flush right.
constexpr int kRulesRight = 222;
constexpr int kRulesTop = 30;
// Pop-ups in print twice the small size: 6 x 10 pixel digits.
constexpr int kPopupScale = 2;

String Clock(float seconds) {
    const int whole = seconds > 0.0f ? static_cast<int>(seconds) : 0;
    String text = String(whole / 60, 10) + ":";
    const int rest = whole % 60;
    return text + (rest < 10 ? "0" : "") + String(rest, 10);
}

}  // namespace

Vec2 GameplayState::ShakeOffset() const {
    return Game().settings.screenShake ? world.shake.Offset() : Vec2(0.0f, 0.0f);
}

void GameplayState::RenderHitBox() {
    GameContext& game = Game();
    const Ship& player = world.player;
    if (!game.settings.hitBox || game.input.held[KeyC] == 0 || player.active == 0 ||
        player.dying != 0) {
        return;
    }
    const PlayerBox box = PlayerHitBox(player);
    const Vec2 shake = ShakeOffset();
    const int cx = (box.left + box.right) / 2 - static_cast<int>(camera.x * kScreenPixelsX) +
                   static_cast<int>(shake.x);
    const int cy = (box.top + box.bottom) / 2 - static_cast<int>(camera.y * kScreenPixelsY) +
                   static_cast<int>(shake.y);
    GC* gc = game.display.backBuffer.GetGC();
    // A bright core in a dark ring, seen over the ship and over space.
    FillRect(gc, cx - 2, cy - 1, cx + 2, cy + 1, Color(0x301018));
    FillRect(gc, cx - 1, cy - 2, cx + 1, cy + 2, Color(0x301018));
    FillRect(gc, cx - 1, cy - 1, cx + 1, cy + 1, Color(0xFF4060));
    FillRect(gc, cx, cy, cx, cy, Color(0xFFFFFF));
}

void GameplayState::RenderPopups() {
    GameContext& game = Game();
    if (!game.settings.scorePopups) {
        return;
    }
    GC* gc = game.display.backBuffer.GetGC();
    const Vec2 shake = ShakeOffset();
    for (int i = 0; i < ScorePopups::kCount; ++i) {
        const ScorePopup& popup = world.popups.At(i);
        if (popup.active == 0) {
            continue;
        }
        const String text(popup.points, 10);
        const int x = static_cast<int>(popup.x + shake.x - camera.x * kScreenPixelsX) -
                      PixelTextWidth(text, kPopupScale) / 2;
        const int y = static_cast<int>(popup.y + shake.y - camera.y * kScreenPixelsY);
        // Chained kills in gold, plain ones in white.
        const Color colour =
            popup.points > 0 && world.rules == ScoreRules::Arcade && world.chain.Multiplier() > 1
                ? Color(0xFFD040)
                : Color(0xFFFFFF);
        DrawPixelText(gc, x, y, text, colour, kPopupScale, ScorePopups::Opacity(popup), true);
    }
}

void GameplayState::RenderTally() {
    GameContext& game = Game();
    if (!game.settings.stageTally || world.phaseClock < kTallyFrom) {
        return;
    }
    const StageTally& tally = world.tally;
    const String lines[] = {
        "Kills " + String(tally.kills, 10),
        "Items " + String(tally.items, 10),
        "Stage bonus " + String(world.StageBonus(), 10),
        "Time " + Clock(tally.seconds),
    };
    int y = kTallyTop;
    for (const String& line : lines) {
        DrawOutlinedText(game, 120, y, line, true);
        y += BitmapFont::kLineHeight;
    }
}

void GameplayState::RenderHudDetails() {
    GameContext& game = Game();
    if (!game.settings.hudDetails) {
        return;
    }
    GC* gc = game.display.backBuffer.GetGC();
    DrawBossBar(gc, BossHealthOf(world));

    // The weapon's line on the left, one pip per level on the right.
    const WeaponLevel weapon = WeaponLevelOf(world.player.weaponType);
    DrawPixelText(gc, kWeaponLeft, kWeaponTop, weapon.line, Color(0xB8E8FF), 1);
    for (int i = 0; i < kWeaponLevels && weapon.level > 0; ++i) {
        const int right = kWeaponRight - (kWeaponLevels - 1 - i) * 5;
        const Color pip = i < weapon.level ? Color(0x60FF90) : Color(0x305060);
        FillRect(gc, right - 3, kWeaponTop + 1, right, kWeaponTop + 3, pip);
    }

    if (world.rules == ScoreRules::Classic) {
        const String label = "CLASSIC";
        DrawPixelText(gc, kRulesRight - PixelTextWidth(label, 1), kRulesTop, label, Color(0xC8D8F0),
                      1, 64, true);
        return;
    }
    // The chain in large print, the rules' name beside it, and under both
    // the time the chain has left.
    const int multiplier = world.chain.Multiplier();
    const String chain = "x" + String(multiplier, 10);
    const int chainLeft = kRulesRight - PixelTextWidth(chain, 2);
    DrawPixelText(gc, chainLeft, kRulesTop, chain,
                  multiplier > 1 ? Color(0xFFD040) : Color(0x8090A0), 2, 64, true);
    const String label = "ARCADE";
    DrawPixelText(gc, chainLeft - 4 - PixelTextWidth(label, 1), kRulesTop + 5, label,
                  Color(0xC8D8F0), 1, 64, true);
    const float left = world.chain.WindowLeft() / Chain::kWindowSeconds;
    const int width = PixelTextWidth(chain, 2);
    const int filled = static_cast<int>(left * static_cast<float>(width));
    if (filled > 0) {
        FillRect(gc, kRulesRight - filled, kRulesTop + 12, kRulesRight, kRulesTop + 12,
                 Color(0xFFD040));
    }
}

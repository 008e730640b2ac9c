// Drawing a game by world phase: the intro's stage title, the playfield in
// its drawing order (background, items, enemies and their bullets, the
// player's bullets and ship, explosions, the bomb flash, the heads-up
// display, the quit menu), the stage clear and game over banners and the
// ending.
#include "context/GameContext.h"
#include "game/GameplayState.h"
#include "gfx/Draw.h"
#include "sprite/SpriteCollection.h"

namespace {

// Banner and effect animations.
constexpr int32_t kGameOverBanner = 0;
constexpr int32_t kStageClearBanner = 1;
constexpr int32_t kEndingPicture = 2;
constexpr int32_t kEndingTitle = 4;
constexpr int32_t kQuitMenuBack = 5;
constexpr int32_t kQuitMenu = 6;
constexpr int32_t kQuitMenuSelected = 7;  // the items' chosen look, layer by layer
constexpr int32_t kQuitMenuCursor = 8;    // drawn at the chosen item's top-left
constexpr int32_t kBombFlash = 0;
constexpr int32_t kMuzzleFlare = 1;
constexpr int32_t kBombBlast = 5;  // of the explosion entry
// The weapon whose shots come with a flare at the ship.
constexpr int32_t kFlareWeapon = kWeaponBeam;

// Seconds into the ending at which its title and then the score appear.
constexpr float kEndingTitleAt = 9.0f;
constexpr float kEndingScoreAt = 11.0f;

const Vec2 kOrigin(0.0f, 0.0f);

}  // namespace

bool GameplayState::Render() {
    GameContext& game = Game();
    switch (world.phase) {
        case kPhaseIntro: {
            FillAll(game.display.backBuffer.GetGC(), Color(0));
            const String title = "Stage " + String(world.stageNumber + 1, 10);
            game.font.DrawText(game.display.backBuffer.GetGC(), 90, 140, title);
            break;
        }
        case kPhasePlay:
            RenderPlayfield();
            break;
        case kPhaseStageClear:
            RenderPlayfield();
            DrawAnimation(kBannerSprite, kStageClearBanner, kOrigin, world.phaseClock);
            RenderTally();
            break;
        case kPhaseGameOver:
            RenderPlayfield();
            DrawAnimation(kBannerSprite, kGameOverBanner, kOrigin, world.phaseClock);
            break;
        case kPhaseAllClear:
            RenderEnding();
            break;
        default:
            break;
    }
    RenderReplayMark();
    return true;
}

void GameplayState::RenderEnding() {
    const float clock = world.phaseClock;
    DrawAnimation(kBannerSprite, kEndingPicture, kOrigin, clock);
    if (clock > kEndingTitleAt) {
        DrawAnimation(kBannerSprite, kEndingTitle, Vec2(60.0f, 50.0f), clock - kEndingTitleAt);
    }
    if (clock > kEndingScoreAt) {
        DrawNumber(world.score, 6, 80, 90);
    }
}

void GameplayState::DrawAnimation(int32_t entry, int32_t animation, const Vec2& origin,
                                  float clock) {
    const SpriteObj* object = Game().sprites.GetObject(entry);
    const SpriteAnimation* drawn = object != nullptr ? object->GetAnimation(animation) : nullptr;
    if (drawn != nullptr) {
        drawn->Draw(Game().display, origin, clock);
    }
}

void GameplayState::DrawObject(const GameObject& object) {
    const SpriteAnimation* animation = object.CurrentAnimation();
    if (animation != nullptr) {
        const Vec2 origin((object.x - camera.x) * kScreenPixelsX + playfieldShake.x,
                          (object.y - camera.y) * kScreenPixelsY + playfieldShake.y);
        animation->Draw(Game().display, origin, object.animationClock);
    }
}

void GameplayState::RenderPlayfield() {
    Gf2D& display = Game().display;
    playfieldShake = ShakeOffset();
    if (background != nullptr) {
        background->Draw(
            display,
            Vec2(backgroundOffset.x + playfieldShake.x, backgroundOffset.y + playfieldShake.y),
            playTime);
    }
    for (const Item& item : world.items) {
        if (item.active != 0) {
            DrawObject(item);
        }
    }
    // The world's own array, whatever replaced it since the list was taken.
    const EnemyShip* enemies = world.Enemies();
    for (int j = 0; j < world.EnemyCount(); ++j) {
        const EnemyShip& enemy = enemies[j];
        if (enemy.active != 0) {
            DrawObject(enemy);
        }
        // Shots stay in flight after their ship has gone.
        for (int slot = 0; slot < enemy.BulletCount(); ++slot) {
            const Bullet& bullet = enemy.BulletAt(slot);
            if (bullet.active != 0) {
                DrawObject(bullet);
            }
        }
    }
    const Ship& player = world.player;
    for (int slot = 0; slot < player.BulletCount(); ++slot) {
        const Bullet& bullet = player.BulletAt(slot);
        if (bullet.active != 0) {
            DrawObject(bullet);
        }
    }
    if (player.active != 0) {
        if (player.firing == 1 && player.weaponType == kFlareWeapon) {
            const Vec2 at((player.x - camera.x) * kScreenPixelsX + playfieldShake.x,
                          (player.y - camera.y) * kScreenPixelsY + playfieldShake.y);
            DrawAnimation(kEffectSprite, kMuzzleFlare, at, world.phaseClock);
        }
        DrawObject(player);
        RenderHitBox();
    }
    const SpriteObj* explosions = Game().sprites.GetObject(kExplosionSprite);
    for (const Explosion& explosion : world.explosions) {
        if (explosion.active == 0 || explosions == nullptr) {
            continue;
        }
        const SpriteAnimation* animation = explosions->GetAnimation(explosion.kind);
        if (animation != nullptr) {
            const Vec2 at((explosion.x - camera.x) * kScreenPixelsX + playfieldShake.x,
                          (explosion.y - camera.y) * kScreenPixelsY + playfieldShake.y);
            animation->Draw(display, at, explosion.clock);
        }
    }
    if (world.bombActive == 1) {
        DrawAnimation(kEffectSprite, kBombFlash, kOrigin, world.bombClock);
        DrawAnimation(kExplosionSprite, kBombBlast, kOrigin, world.bombClock);
    }
    RenderPopups();
    RenderHud();
    if (paused != 0) {
        RenderQuitMenu();
    }
}

// The items at clock 0, where the pen finds them; the chosen one in its
// own look (when the collection has one) with the cursor beside it.
void GameplayState::RenderQuitMenu() {
    DrawAnimation(kBannerSprite, kQuitMenuBack, kOrigin, 0.0f);
    const SpriteObj* banners = Game().sprites.GetObject(kBannerSprite);
    const SpriteAnimation* items = banners != nullptr ? banners->GetAnimation(kQuitMenu) : nullptr;
    if (items == nullptr) {
        return;
    }
    const SpriteAnimation* chosen = banners->GetAnimation(kQuitMenuSelected);
    for (int i = 0; i < items->LayerCount(); ++i) {
        const SpriteLayer* layer = items->GetLayer(i);
        const SpriteLayer* chosenLayer =
            i == quitChoice && chosen != nullptr ? chosen->GetLayer(i) : nullptr;
        if (chosenLayer != nullptr) {
            chosenLayer->Draw(Game().display, kOrigin, quitMenuClock);
        } else if (layer != nullptr) {
            layer->Draw(Game().display, kOrigin, 0.0f);
        }
    }
    const SpriteLayer* layer = items->GetLayer(quitChoice);
    Rect bounds;
    if (layer != nullptr && layer->Bounds(0.0f, &bounds)) {
        DrawAnimation(kBannerSprite, kQuitMenuCursor,
                      Vec2(static_cast<float>(bounds.Left()), static_cast<float>(bounds.Top())),
                      quitMenuClock);
    }
}

// The gameplay screen's feedback, each part on and then switched off in
// the settings: the boss's health bar following its hit points, the kill
// pop-ups, the hit box dot while fire is held, the shake of the playfield
// (and not of the HUD), and the tally on the stage clear banner.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "GameplayFixture.h"
#include "game/BossBar.h"
#include "util/System.h"

namespace gameplaytest {
namespace {

// Sets up one situation at a time and checks it both in the world's state and in the pixels drawn
// for it. The shared set-up brings stage 1 into play with the ship in mid-screen; the tests then
// change the world, the held keys or the settings directly. Render draws the state as it stands
// without advancing it, so flipping a setting between two renders shows what that setting alone
// changes. RunFrames is used where time has to pass, as for a destroyed enemy or a rising pop-up.
constexpr uint16_t kWhite = 0xFFFF;

class GameplayFeedback : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        EnterPlaying();
        PlacePlayer(0.5f, 0.5f);
        // The last Update happened before the ship was placed, so without this render the first
        // pixels read would not show it at its new place.
        Render();
    }

    // Both corners are inclusive: the defaults cover all 240 x 320 pixels, and top equal to bottom
    // counts a single row.
    int CountPixels(uint16_t colour, int left = 0, int top = 0, int right = 239,
                    int bottom = 319) const {
        int count = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                count += Pixel(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    }

    // The first row of column x, from the top, that shows the colour; -1.
    int TopOf(uint16_t colour, int x) const {
        for (int y = 0; y < 320; ++y) {
            if (Pixel(x, y) == colour) {
                return y;
            }
        }
        return -1;
    }

    // Enemy 0, in view, destroyed in the next frame.
    void DestroyFirstEnemy() {
        RunFrames(1);  // released in the first frame of play
        EnemyShip& enemy = world->enemies[0];
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(enemy.entered, 1);
        enemy.active = 1;
        enemy.x = 0.2f;
        enemy.y = 0.3f;
        // The hit points are only set here; the update in the next frame notices the zero and
        // starts the dying state.
        enemy.hitPoints = 0;
        RunFrames(1);
        ASSERT_EQ(enemy.dying, 1);
    }

    // The stage's boss (the last enemy, 10 hit points) released and in view.
    EnemyShip& BringInTheBoss() {
        // The third enemy of OneStage enters at tick 40, so the schedule jumps there instead of
        // playing up to it.
        world->scheduleTick = 40;
        RunFrames(2);
        EnemyShip& boss = world->enemies[2];
        // EXPECT, since ASSERT returns without a value and cannot be used in a function that
        // returns a reference.
        EXPECT_EQ(boss.entered, 1);
        boss.y = 0.3f;
        return boss;
    }
};

TEST_F(GameplayFeedback, TheBossBarFollowsTheBossHitPoints) {
    EXPECT_FALSE(BossHealthOf(*world).shown) << "not before the boss comes";
    EnemyShip& boss = BringInTheBoss();
    const uint16_t fill = Color(0xF89020).ToPixel();
    const uint16_t low = Color(0xF03020).ToPixel();
    struct Case {
        int32_t hitPoints;
        int filled;
    };
    // The last two widths are plain numbers: 33 and 11 are three tenths and one tenth of 110
    // pixels. A change of kBossBarWidth needs new ones.
    const Case cases[] = {{10, kBossBarWidth}, {5, kBossBarWidth / 2}, {3, 33}, {1, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitPoints);
        boss.hitPoints = c.hitPoints;
        const BossHealth health = BossHealthOf(*world);
        ASSERT_TRUE(health.shown);
        EXPECT_EQ(health.fullHitPoints, 10);
        EXPECT_EQ(BossBarFill(health, kBossBarWidth), c.filled);
        Render();
        const int row = kBossBarTop + 3;
        // The bar may be in either colour depending on the hit points, so both are counted; on a
        // single row the count equals the filled width.
        const int drawn = CountPixels(fill, 0, row, 239, row) + CountPixels(low, 0, row, 239, row);
        EXPECT_EQ(drawn, c.filled);
    }
    // The loop left the boss at 1 hit point, which still fills 11 pixels while the details are on.
    context->settings.hudDetails = false;
    Render();
    EXPECT_EQ(CountPixels(low, 0, kBossBarTop, 239, kBossBarTop + 5), 0);
    context->settings.hudDetails = true;

    boss.hitPoints = 0;
    RunFrames(1);
    ASSERT_EQ(boss.dying, 1);
    EXPECT_FALSE(BossHealthOf(*world).shown) << "gone as the boss explodes";
    EXPECT_EQ(CountPixels(low, 0, kBossBarTop, 239, kBossBarTop + 5), 0);
}

TEST_F(GameplayFeedback, AKillShowsItsPointsRisingUntilTheyFade) {
    DestroyFirstEnemy();
    ASSERT_EQ(world->popups.ActiveCount(), 1);
    // A reference, so that popup.y below follows the live pop-up, while startY keeps the first
    // height.
    const ScorePopup& popup = world->popups.At(0);
    EXPECT_EQ(popup.points, 100);
    const float startY = popup.y;
    // None of the fixture's sprite colours is white, so white pixels here come from the pop-up's
    // text.
    EXPECT_GT(CountPixels(kWhite), 0);
    RunFrames(20);
    EXPECT_LT(popup.y, startY) << "it rises";
    EXPECT_GT(CountPixels(kWhite), 0);
    context->settings.scorePopups = false;
    Render();
    EXPECT_EQ(CountPixels(kWhite), 0);
    context->settings.scorePopups = true;
    // With the 20 frames above this makes 80, about 1.3 seconds, by which time the pop-up has to
    // be gone.
    RunFrames(60);
    EXPECT_EQ(world->popups.ActiveCount(), 0) << "gone after its life";
    EXPECT_EQ(CountPixels(kWhite), 0);
}

TEST_F(GameplayFeedback, TheHitBoxShowsAsADotWhileFireIsHeld) {
    // The ship at (120, 160), 32 x 32: its hit box is x 130..142, y 160..177.
    const int cx = 136;
    // The middle of the hit box: (130 + 142) / 2 = 136 and (160 + 177) / 2 = 168 in whole pixels.
    const int cy = 168;
    EXPECT_EQ(Pixel(cx, cy), kPlayerColour);
    // No update or input handling follows, so the dot depends on the held key itself and no shot
    // is fired that could add pixels.
    input->held[KeyC] = 1;
    Render();
    EXPECT_EQ(Pixel(cx, cy), kWhite);
    EXPECT_EQ(CountPixels(kWhite), 1);
    context->settings.hitBox = false;
    Render();
    EXPECT_EQ(Pixel(cx, cy), kPlayerColour);
    context->settings.hitBox = true;
    input->held[KeyC] = 0;
    Render();
    EXPECT_EQ(Pixel(cx, cy), kPlayerColour);
}

TEST_F(GameplayFeedback, ABombShakesThePlayfieldButNotTheHud) {
    // Column 136 runs through the ship, which covers x 120..151. TopOf therefore notices a
    // vertical shift, and not a small sideways one.
    const int still = TopOf(kPlayerColour, 136);
    ASSERT_EQ(still, 160);
    const uint16_t icon = Pixel(166, 304);
    ASSERT_EQ(icon, kIconColour);
    world->player.bombs = 3;
    world->bombActive = 1;
    world->bombClock = 0.0f;
    // A step of zero seconds starts the shake without using up any of its time.
    world->BombStep(0.0f);  // the bomb's first step kicks the shake
    ASSERT_TRUE(world->shake.Active());
    Render();
    const int shaken = TopOf(kPlayerColour, 136);
    EXPECT_NE(shaken, still);
    EXPECT_EQ(Pixel(166, 304), kIconColour) << "the HUD stays";
    context->settings.screenShake = false;
    Render();
    EXPECT_EQ(TopOf(kPlayerColour, 136), still);
    context->settings.screenShake = true;
    world->shake.Step(1.0f);
    Render();
    EXPECT_EQ(TopOf(kPlayerColour, 136), still) << "still again once it has died away";
}

TEST_F(GameplayFeedback, TheStageClearBannerCarriesTheTally) {
    const std::filesystem::path font = std::filesystem::path(ZARNOTH_GAME_DIR) / "Data/FONT.BMP";
    if (!std::filesystem::exists(font)) {
        GTEST_SKIP() << "the game's Data is not built";
    }
    std::ifstream in(font, std::ios::binary);
    // The font is copied into the scratch folder because the test's context loads its files from
    // there.
    WriteFile("Data/FONT.BMP", std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                                    std::istreambuf_iterator<char>()));
    ASSERT_TRUE(context->font.Load(GetAppDir() + "Data\\FONT.BMP", Color(0)));

    DestroyFirstEnemy();
    EXPECT_EQ(world->tally.kills, 1);
    world->phase = kPhaseStageClear;
    // Early enough that the banner is up but the tally is not; this picture is the baseline for
    // both comparisons below.
    world->phaseClock = 0.1f;
    Render();
    std::vector<uint16_t> before;
    for (int y = 192; y < 272; ++y) {
        for (int x = 0; x < 240; ++x) {
            before.push_back(Pixel(x, y));
        }
    }
    auto changed = [&]() {
        size_t i = 0;
        int count = 0;
        for (int y = 192; y < 272; ++y) {
            for (int x = 0; x < 240; ++x) {
                // The index advances for each pixel, equal or not, which keeps it in step with the
                // row order used to fill the baseline.
                count += Pixel(x, y) != before[i++] ? 1 : 0;
            }
        }
        return count;
    };
    world->phaseClock = 1.0f;
    Render();
    EXPECT_GT(changed(), 200) << "the tally's four lines";
    context->settings.stageTally = false;
    Render();
    // The clock is still at 1.0 here, so equality with the picture at 0.1 also shows that nothing
    // but the tally changes in these rows.
    EXPECT_EQ(changed(), 0);
}

}  // namespace
}  // namespace gameplaytest

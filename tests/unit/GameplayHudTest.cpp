// What the gameplay screen draws: the heads-up display (energy bar, lives,
// bomb icons, the zero-padded score), the banners of each phase and time,
// the quit menu, the stage's background, and the playfield's drawing order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameplayFixture.h"

namespace gameplaytest {
namespace {

// Reads the heads-up display back from the screen by sampling one pixel in each place where a
// digit, bar segment, icon or banner may stand. The helpers turn those colours into text, counts
// and yes or no answers, which works because each kind of sprite has colours of its own. Tests
// write straight into the world or the screen and call Render, which draws without moving
// anything; only the energy bar needs an update to follow its target. The sampling positions
// repeat the layout of the display and have to change with it.
class GameplayDrawing : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        EnterPlaying();
        PlacePlayer(0.5f, 0.5f);
        Render();
    }

    // The digits drawn from (x, y) on, one every 14 pixels, until a place
    // shows none.
    std::string DigitsAt(int x, int y) const {
        std::string digits;
        // Samples 2 pixels inside each 10-pixel digit. From x = 135 the places are read at 137,
        // 151 and so on to 235, so a seven-digit score still fits and the place after it is
        // checked too.
        for (int place = 0; x + 14 * place + 2 < 240; ++place) {
            const uint16_t colour = Pixel(x + 14 * place + 2, y + 2);
            int found = -1;
            for (int d = 0; d < 10; ++d) {
                if (kDigitColours[d] == colour) {
                    // No early exit is needed: the ten digit colours differ, so at most one
                    // matches.
                    found = d;
                }
            }
            // A first place without a digit gives the empty string, which the banner test takes to
            // mean that no score is drawn.
            if (found < 0) {
                break;
            }
            digits += static_cast<char>('0' + found);
        }
        return digits;
    }

    int Segments() const {
        int count = 0;
        // Segments are 1 pixel wide and stand 2 apart, so 30 of them cover x 95..153. The scan
        // goes on to the screen's edge and would also count segments past the full bar.
        for (int i = 0; 95 + 2 * i < 240; ++i) {
            const uint16_t colour = Pixel(95 + 2 * i, 304);
            for (uint16_t segment : kSegmentColours) {
                count += colour == segment ? 1 : 0;
            }
        }
        return count;
    }

    int BombIcons() const {
        int count = 0;
        // Places start at 165, 180, 195, 210 and 225; the next would be 240, off the screen. This
        // is why 40 bombs show as 5 icons.
        for (int i = 0; 165 + 15 * i < 240; ++i) {
            count += Pixel(165 + 15 * i + 1, 304) == kIconColour ? 1 : 0;
        }
        return count;
    }

    // The offset is for a banner that the screen draws away from the origin, such as the ending
    // title.
    bool Banner(int k, Point offset = Point()) const {
        const Point at = BannerSpot(k);
        return Pixel(at.x + offset.x + 2, at.y + offset.y + 2) == kBannerColours[k];
    }
};

TEST_F(GameplayDrawing, ScoreHasAtLeastSixDigits) {
    struct Case {
        int32_t score;
        const char* shown;
    };
    const Case cases[] = {
        {42, "000042"}, {0, "000000"}, {999999, "999999"}, {105070, "105070"}, {1234567, "1234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        world->score = c.score;
        Render();
        EXPECT_EQ(DigitsAt(135, 5), c.shown);
    }
}

TEST_F(GameplayDrawing, LivesAndBombIcons) {
    struct Case {
        int32_t lives;
        const char* shown;
        int32_t bombs;
        int icons;
    };
    const Case cases[] = {
        {3, "3", 3, 3},
        {0, "0", 0, 0},
        {12, "12", 5, 5},
        {9, "9", 1, 1},
        // Icons past the screen's edge are not drawn.
        {1, "1", 40, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        world->lives = c.lives;
        world->player.bombs = c.bombs;
        Render();
        EXPECT_EQ(DigitsAt(30, 295), c.shown);
        EXPECT_EQ(BombIcons(), c.icons);
    }
}

TEST_F(GameplayDrawing, EnergyBarSegmentsInTheBarColour) {
    // A new game starts with a full bar, already settled once the intro has run.
    EXPECT_EQ(Segments(), 30);
    EXPECT_EQ(Pixel(95, 304), kSegmentColours[3]);
    struct Case {
        int32_t hitPoints;
        int segments;
        uint16_t colour;
    };
    // Hit points and the settled bar: 30 * hp / 100 segments.
    const Case cases[] = {{100, 30, kSegmentColours[3]},
                          {70, 21, kSegmentColours[2]},
                          {45, 13, kSegmentColours[1]},
                          {21, 6, kSegmentColours[0]}};
    // Fractions are cut off: 45 hit points give 30 * 45 / 100 = 13.5, so 13 segments, and 21 give
    // 6.3, so 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitPoints);
        world->player.hitPoints = c.hitPoints;
        screen->energyBar = 0.0f;  // jumps up to the target
        // The bar moves in the update; a render alone would still draw it at 0.
        RunFrames(1);
        EXPECT_EQ(Segments(), c.segments);
        EXPECT_EQ(Pixel(95, 304), c.colour);
    }
}

TEST_F(GameplayDrawing, BannersByPhaseAndTime) {
    struct Case {
        const char* what;
        int32_t phase;
        float clock;
        float warning;
        std::vector<int> banners;
        bool hud;
        bool endingScore;
    };
    // The rows bracket the moments when things appear: the warning is up at 1.5 but not at 1.0 or
    // 2.7, the title comes between 5.0 and 9.5, and the ending's score between 9.5 and 11.5.
    const Case cases[] = {
        {"play", kPhasePlay, 1.0f, 0.0f, {}, true, false},
        {"stage clear", kPhaseStageClear, 1.0f, 0.0f, {1}, true, false},
        {"game over", kPhaseGameOver, 1.0f, 0.0f, {0}, true, false},
        {"warning", kPhasePlay, 1.0f, 1.5f, {3}, true, false},
        {"warning not yet", kPhasePlay, 1.0f, 1.0f, {}, true, false},
        {"warning over", kPhasePlay, 1.0f, 2.7f, {}, true, false},
        {"ending", kPhaseAllClear, 5.0f, 0.0f, {2}, false, false},
        {"ending with its title", kPhaseAllClear, 9.5f, 0.0f, {2, 4}, false, false},
        {"ending with the score", kPhaseAllClear, 11.5f, 0.0f, {2, 4}, false, true},
        {"intro", kPhaseIntro, 1.0f, 0.0f, {}, false, false},
    };
    world->score = 42;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world->phase = c.phase;
        world->phaseClock = c.clock;
        // Set in each row, so that a warning from the row before cannot leak into this one.
        screen->warningTime = c.warning;
        Render();
        // Banner 4 is left out here because it is drawn with an offset; it is checked separately
        // at (52 + 60 + 2, 60 + 50 + 2) = (114, 112).
        for (int k = 0; k < 4; ++k) {
            const bool wanted = std::find(c.banners.begin(), c.banners.end(), k) != c.banners.end();
            EXPECT_EQ(Banner(k), wanted) << "banner " << k;
        }
        const bool title = std::find(c.banners.begin(), c.banners.end(), 4) != c.banners.end();
        EXPECT_EQ(Banner(4, Point(60, 50)), title) << "ending title at (60, 50)";
        EXPECT_EQ(DigitsAt(135, 5), c.hud ? "000042" : "");
        EXPECT_EQ(DigitsAt(80, 90), c.endingScore ? "000042" : "");
        // The playfield is expected exactly where the display is: the intro and the ending draw
        // neither.
        EXPECT_EQ(Pixel(5, 200) == kBackgroundColours[0], c.hud) << "the playfield";
    }
}

TEST_F(GameplayDrawing, QuitMenuOverEverything) {
    screen->paused = 1;
    Render();
    EXPECT_TRUE(Banner(5));
    EXPECT_EQ(Pixel(kQuitRect.Left() + 3, kQuitRect.Top() + 3), kQuitColour);
    EXPECT_EQ(Pixel(kResumeRect.Left() + 3, kResumeRect.Top() + 3), kResumeColour);
    screen->paused = 0;
    Render();
    EXPECT_FALSE(Banner(5));
    // The background colour shows that the menu is gone and that the playfield is drawn beneath
    // it.
    EXPECT_EQ(Pixel(kQuitRect.Left() + 3, kQuitRect.Top() + 3), kBackgroundColours[0]);
}

TEST_F(GameplayDrawing, BackgroundIsTheStagesAnimationOfBG) {
    struct Case {
        int32_t background;
        uint16_t colour;
    };
    // The sprite has only animations 0 and 1, so background 5 draws nothing and leaves the cleared
    // black, 0.
    const Case cases[] = {{0, kBackgroundColours[0]}, {1, kBackgroundColours[1]}, {5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        StageFileDesc file = OneStage();
        file.stages[0].background = c.background;
        // Has to be written before the game is entered, as a new game reads the file.
        WriteStageFile(file);
        EnterPlaying();
        Render();
        EXPECT_EQ(Pixel(5, 200), c.colour);
    }
}

TEST_F(GameplayDrawing, PlayfieldDrawingOrder) {
    // Everything on one spot, each removed in turn from the top.
    const float x = 0.25f;
    const float y = 0.25f;
    // A quarter of 240 x 320 is (60, 80). Two pixels further in lies inside every sprite used
    // here, the smallest being the 4 x 6 shot.
    const int px = 62;
    const int py = 82;
    Item& item = world->items[0];
    item.active = 1;
    item.x = x;
    item.y = y;
    EnemyShip& enemy = world->enemies[0];
    enemy.active = 1;
    enemy.x = x;
    enemy.y = y;
    Bullet& shot = enemy.BulletAt(0);
    shot.active = 1;
    shot.animationIndex = 0;
    shot.x = x;
    shot.y = y;
    Bullet& own = world->player.BulletAt(0);
    own.active = 1;
    own.animationIndex = 0;
    own.x = x;
    own.y = y;
    PlacePlayer(x, y);
    Explosion& blast = world->explosions[0];
    blast = Explosion{1, kExplosionSpark, 0.0f, x, y};

    // Only renders follow, no updates, so the overlapping ships and shots neither move nor hit
    // each other.
    Render();
    EXPECT_EQ(Pixel(px, py), kBlastColour);
    blast.active = 0;
    Render();
    EXPECT_EQ(Pixel(px, py), kPlayerColour);
    world->player.active = 0;
    Render();
    EXPECT_EQ(Pixel(px, py), kShotColour) << "the player's shot";
    // Both shots have the same colour; with this one off, the shot colour still seen can only be
    // the enemy's.
    own.active = 0;
    Render();
    EXPECT_EQ(Pixel(px, py), kShotColour) << "the enemy's shot";
    shot.active = 0;
    Render();
    EXPECT_EQ(Pixel(px, py), kEnemyColour);
    enemy.active = 0;
    Render();
    EXPECT_EQ(Pixel(px, py), kItemColour);
    item.active = 0;
    Render();
    EXPECT_EQ(Pixel(px, py), kBackgroundColours[0]);

    // An enemy's shots stay on screen after the enemy has gone.
    shot.active = 1;
    // Enemy 0 was switched off above and stays so; only its shot is live again.
    Render();
    EXPECT_EQ(Pixel(px, py), kShotColour);
}

TEST_F(GameplayDrawing, MuzzleFlareOnlyWithTheFlareWeaponFiring) {
    struct Case {
        int32_t weapon;
        int32_t firing;
        bool flare;
    };
    // Each of the last two rows changes one condition of the first, so weapon and firing are both
    // shown to be needed.
    const Case cases[] = {{7, 1, true}, {7, 0, false}, {6, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        world->player.weaponType = c.weapon;
        world->player.firing = c.firing;
        Render();
        // The flare sits 8 pixels above the ship's origin (120, 160).
        EXPECT_EQ(Pixel(122, 154) == kFlareColour, c.flare);
    }
}

TEST_F(GameplayDrawing, BombFlashWhileTheBombIsActive) {
    world->bombActive = 1;
    Render();
    // The flash covers (0, 40) to (7, 47) and the bomb's picture (0, 20) to (7, 27); each is
    // sampled 2 pixels inside.
    EXPECT_EQ(Pixel(2, 42), kFlashColour);
    EXPECT_EQ(Pixel(2, 22), kBombColour);
    world->bombActive = 0;
    Render();
    EXPECT_NE(Pixel(2, 42), kFlashColour);
    EXPECT_NE(Pixel(2, 22), kBombColour);
}

}  // namespace
}  // namespace gameplaytest

// Keys and stylus during play: each row of the key table in its phases,
// the order within a frame, bombs, manual and automatic fire, the weapon
// keys, the quit menu by key and by pen, and steering with the pen around
// its dead zone.
#include <gtest/gtest.h>

#include <initializer_list>

#include "GameplayFixture.h"
#include "context/ScreenNames.h"

namespace gameplaytest {
namespace {

// Feeds keys and pen positions into the input state, runs the screen's input handling and checks
// what it did to the ship, the quit menu and the next screen. Most tests call HandleInput alone
// through Frame, so the ship does not move and only flags and timers change. Released keys and pen
// messages are flags that the handler clears once it has read them, while held keys stay set until
// the test lets them go. The table-driven tests therefore reset whatever the row before may have
// left behind. Where several keys act in one frame, the order in which the handler reads them
// decides the result.
struct Flags {
    int32_t up, down, left, right;
};

Flags FlagsOf(const Ship& ship) {
    return {ship.up, ship.down, ship.left, ship.right};
}

void SetFlags(Ship& ship, const Flags& flags) {
    ship.up = flags.up;
    ship.down = flags.down;
    ship.left = flags.left;
    ship.right = flags.right;
}

// EXPECT on each flag by name, so one failure does not hide the others.
void ExpectFlags(const Ship& ship, const Flags& want) {
    const Flags got = FlagsOf(ship);
    EXPECT_EQ(got.up, want.up) << "up";
    EXPECT_EQ(got.down, want.down) << "down";
    EXPECT_EQ(got.left, want.left) << "left";
    EXPECT_EQ(got.right, want.right) << "right";
}

class GameplayInput : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        EnterPlaying();
        PlacePlayer(0.5f, 0.5f);
    }

    // Handles input without an update, so the ship stays where it was placed and its direction
    // flags can be read just as the keys left them.
    void Frame(float dt = 1.0f / 60.0f) { screen->HandleInput(dt); }

    Ship& Player() { return world->player; }
};

TEST_F(GameplayInput, DirectionKeysInTheirPhases) {
    struct Case {
        const char* what;
        int32_t phase;
        std::initializer_list<int> held;
        std::initializer_list<int> released;
        Flags before;
        Flags after;
        // Rows that leave out the last two values get an idle ship, which the keys can steer.
        int32_t animationState = kShipIdle;
        int32_t animationIndex = 0;
    };
    // Flags are listed up, down, left, right. Holding a key sets its own flag and clears the
    // opposite one, {0, 1, 0, 0} to {1, 0, 0, 0} for Up, while a release clears its own flag and
    // no other. In one frame the release is applied after the hold, so a quick tap leaves the flag
    // at 0.
    const Case cases[] = {
        {"up held", kPhasePlay, {KeyUp}, {}, {0, 1, 0, 0}, {1, 0, 0, 0}},
        {"up held in stage clear", kPhaseStageClear, {KeyUp}, {}, {0, 1, 0, 0}, {1, 0, 0, 0}},
        {"up held in the intro", kPhaseIntro, {KeyUp}, {}, {0, 1, 0, 0}, {0, 1, 0, 0}},
        {"up held at game over", kPhaseGameOver, {KeyUp}, {}, {0, 1, 0, 0}, {0, 1, 0, 0}},
        {"up released", kPhasePlay, {}, {KeyUp}, {1, 0, 1, 0}, {0, 0, 1, 0}},
        {"up released while entering",
         kPhasePlay,
         {},
         {KeyUp},
         {1, 0, 0, 0},
         {1, 0, 0, 0},
         kShipEntering,
         kShipEntering},
        {"up held and released in one frame",
         kPhasePlay,
         {KeyUp},
         {KeyUp},
         {0, 1, 0, 0},
         {0, 0, 0, 0}},
        {"left held", kPhasePlay, {KeyLeft}, {}, {1, 0, 0, 1}, {1, 0, 1, 0}},
        {"left released", kPhasePlay, {}, {KeyLeft}, {0, 0, 1, 0}, {0, 0, 0, 0}},
        {"down held", kPhasePlay, {KeyDown}, {}, {1, 0, 0, 0}, {0, 1, 0, 0}},
        {"down held in the entering animation",
         kPhasePlay,
         {KeyDown},
         {},
         {1, 0, 0, 0},
         {1, 0, 0, 0},
         kShipIdle,
         kShipEntering},
        {"down released", kPhasePlay, {}, {KeyDown}, {0, 1, 0, 1}, {0, 0, 0, 1}},
        {"right held", kPhasePlay, {KeyRight}, {}, {0, 0, 1, 0}, {0, 0, 0, 1}},
        {"right released", kPhasePlay, {}, {KeyRight}, {0, 0, 0, 1}, {0, 0, 0, 0}},
        {"left and right held: right wins",
         kPhasePlay,
         {KeyLeft, KeyRight},
         {},
         {0, 0, 0, 0},
         {0, 0, 0, 1}},
        {"up and down held: down wins",
         kPhasePlay,
         {KeyUp, KeyDown},
         {},
         {0, 0, 0, 0},
         {0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed for each row: held flags are never cleared by the handler, and released ones stay
        // set in the phases that do not read them.
        input->ClearFlags();
        world->phase = c.phase;
        // State and index are set separately because either can block a key: in the "down held in
        // the entering animation" row the state is idle and the index alone stops it.
        Player().animationState = c.animationState;
        Player().animationIndex = c.animationIndex;
        SetFlags(Player(), c.before);
        for (int key : c.held) {
            input->held[key] = 1;
        }
        for (int key : c.released) {
            input->released[key] = 1;
        }
        Frame();
        ExpectFlags(Player(), c.after);
        // In the other phases the release has to stay pending, so the flag is expected to be still
        // 1.
        const bool read = c.phase == kPhasePlay || c.phase == kPhaseStageClear;
        for (int key : c.released) {
            EXPECT_EQ(input->released[key], read ? 0 : 1) << "cleared only where read";
        }
        for (int key : c.held) {
            EXPECT_EQ(input->held[key], 1) << "held flags are never cleared";
        }
    }
}

TEST_F(GameplayInput, SideKeysNudgeTheCameraWithinItsLimits) {
    input->held[KeyLeft] = 1;
    // Half a second in one frame gives the nudge ample time to show in targetX if the limits
    // allowed any movement.
    Frame(0.5f);
    EXPECT_NE(screen->camera.bits & kCameraLeft, 0);
    EXPECT_EQ(screen->camera.targetX, 0.0f) << "limits are 0: the view never moves";
    input->held[KeyLeft] = 0;
    input->held[KeyRight] = 1;
    Frame(0.5f);
    EXPECT_NE(screen->camera.bits & kCameraRight, 0);
    EXPECT_EQ(screen->camera.targetX, 0.0f);
}

TEST_F(GameplayInput, StartTogglesAutomaticFireInPlayOnly) {
    Ship& ship = Player();
    input->released[KeyStart] = 1;
    Frame();
    EXPECT_EQ(ship.firing, 1);
    EXPECT_EQ(ship.gunTimer, 1.0f) << "the next update fires at once";
    // Neither 0 nor 1, so that the reset to 0 on switching off can be seen.
    ship.gunTimer = 0.2f;
    // A release counts once and is cleared when read, so the second press has to be set again.
    input->released[KeyStart] = 1;
    Frame();
    EXPECT_EQ(ship.firing, 0);
    EXPECT_EQ(ship.gunTimer, 0.0f);

    world->phase = kPhaseIntro;
    input->released[KeyStart] = 1;
    Frame();
    EXPECT_EQ(ship.firing, 0);
    EXPECT_EQ(input->released[KeyStart], 1) << "left for the play phase";
}

TEST_F(GameplayInput, ManualFireOverridesAutomaticFire) {
    Ship& ship = Player();
    input->held[KeyC] = 1;
    Frame();
    EXPECT_EQ(ship.firing, 1);
    EXPECT_EQ(ship.gunTimer, 1.0f);
    // A value other than 1.0 tells holding on apart from starting: the timer is set to 1.0 only
    // when fire begins.
    ship.gunTimer = 0.3f;
    Frame();
    EXPECT_EQ(ship.gunTimer, 0.3f) << "holding on keeps the gun's own rhythm";
    // Automatic fire switched on while holding, then C let go: fire stops.
    input->released[KeyStart] = 1;
    Frame();
    EXPECT_EQ(ship.firing, 1) << "Start turned it off, the held C on again";
    // Letting go takes both changes: held no longer set, and a release for the handler to read.
    input->held[KeyC] = 0;
    input->released[KeyC] = 1;
    Frame();
    EXPECT_EQ(ship.firing, 0);
    EXPECT_EQ(ship.gunTimer, 0.0f);
    // Manual fire works in every phase.
    world->phase = kPhaseIntro;
    input->held[KeyC] = 1;
    Frame();
    EXPECT_EQ(ship.firing, 1);
}

TEST_F(GameplayInput, HeldFireShootsOnTheNextUpdateThenAtTheWeaponsInterval) {
    Ship& ship = Player();
    input->held[KeyC] = 1;
    Frame();
    auto liveShots = [&] {
        int live = 0;
        for (int i = 0; i < ship.BulletCount(); ++i) {
            live += ship.BulletAt(i).active != 0 ? 1 : 0;
        }
        return live;
    };
    // Input handling only switches firing on; the shots themselves are released by the update.
    EXPECT_EQ(liveShots(), 0);
    screen->Update(1.0f / 60.0f, 0);
    const int first = liveShots();
    EXPECT_GT(first, 0) << "the first shot on the next frame";
    // A sixtieth of a second is shorter than the weapon's interval, so the count has to stay the
    // same.
    screen->Update(1.0f / 60.0f, 0);
    EXPECT_EQ(liveShots(), first) << "then not before the interval";
}

TEST_F(GameplayInput, QuitMenuAndBombKeysByPhase) {
    struct Case {
        const char* what;
        int32_t phase;
        int key;
        int32_t pausedBefore;
        int32_t pausedAfter;
        bool bomb;
        bool quits;
    };
    // B depends on the menu before the phase: with the menu open it quits even in the intro,
    // otherwise it drops a bomb where the phase allows. App4 ignores the menu but not the phase,
    // and 0 ignores the phase.
    const Case cases[] = {
        {"A shows the quit menu", kPhasePlay, KeyA, 0, 1, false, false},
        {"A hides it", kPhasePlay, KeyA, 1, 0, false, false},
        {"A at game over", kPhaseGameOver, KeyA, 0, 1, false, false},
        {"A in the intro does nothing", kPhaseIntro, KeyA, 0, 0, false, false},
        {"B drops a bomb", kPhasePlay, KeyB, 0, 0, true, false},
        {"B in the menu quits", kPhasePlay, KeyB, 1, 1, false, true},
        {"B in the intro drops none", kPhaseIntro, KeyB, 0, 0, false, false},
        {"B in the menu during the intro quits", kPhaseIntro, KeyB, 1, 1, false, true},
        {"App4 drops a bomb", kPhaseStageClear, KeyApp4, 0, 0, true, false},
        {"App4 drops one in the menu too", kPhasePlay, KeyApp4, 1, 1, true, false},
        {"App4 in the intro drops none", kPhaseIntro, KeyApp4, 0, 0, false, false},
        {"0 drops a bomb in the intro", kPhaseIntro, KeyDigit0, 0, 0, true, false},
        {"0 drops a bomb at game over", kPhaseGameOver, KeyDigit0, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input->ClearFlags();
        // Clears the screen asked for by a row that quit, which would otherwise be read again in
        // the next row.
        screen->SetNextState("");
        world->phase = c.phase;
        // A bomb still going off would refuse the next one, so rows that follow a drop need this
        // reset.
        world->bombActive = 0;
        Player().bombs = 3;
        screen->paused = c.pausedBefore;
        input->released[c.key] = 1;
        Frame();
        EXPECT_EQ(input->released[c.key], 0) << "read and cleared in every phase";
        EXPECT_EQ(screen->paused, c.pausedAfter);
        EXPECT_EQ(world->bombActive, c.bomb ? 1 : 0);
        // A drop takes exactly one bomb, 3 to 2; in the other rows the stock must not change.
        EXPECT_EQ(Player().bombs, c.bomb ? 2 : 3);
        EXPECT_EQ(screen->NextState(), c.quits ? kScreenMainMenu : "");
    }
}

// With the quit menu open Up and Down choose, Start takes the choice
// instead of switching automatic fire, and the menu opens on Resume.
TEST_F(GameplayInput, QuitMenuByKeys) {
    struct Case {
        const char* what;
        int32_t pausedBefore;
        int choiceBefore;
        int key;
        int32_t pausedAfter;
        int choiceAfter;
        bool quits;
        int32_t firingAfter;
    };
    // The rows start from the choice that would give a wrong move away: A opens the menu with Quit
    // left over from before and must set Resume. Moving down from Quit stays there, so the choice
    // does not wrap round.
    const Case cases[] = {
        {"down chooses quit", 1, kQuitItemResume, KeyDown, 1, kQuitItemQuit, false, 0},
        {"up chooses resume", 1, kQuitItemQuit, KeyUp, 1, kQuitItemResume, false, 0},
        {"down on quit stays", 1, kQuitItemQuit, KeyDown, 1, kQuitItemQuit, false, 0},
        {"start on resume resumes", 1, kQuitItemResume, KeyStart, 0, kQuitItemResume, false, 0},
        {"start on quit quits", 1, kQuitItemQuit, KeyStart, 1, kQuitItemQuit, true, 0},
        {"start with the menu shut fires", 0, kQuitItemQuit, KeyStart, 0, kQuitItemQuit, false, 1},
        {"A opens it on resume", 0, kQuitItemQuit, KeyA, 1, kQuitItemResume, false, 0},
        {"A shuts it", 1, kQuitItemQuit, KeyA, 0, kQuitItemQuit, false, 0},
        {"B still quits", 1, kQuitItemResume, KeyB, 1, kQuitItemResume, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input->ClearFlags();
        screen->SetNextState("");
        // Start toggles fire when the menu is shut, so the row expecting 1 has to begin at 0.
        Player().firing = 0;
        screen->paused = c.pausedBefore;
        screen->quitChoice = c.choiceBefore;
        input->released[c.key] = 1;
        Frame();
        EXPECT_EQ(input->released[c.key], 0);
        EXPECT_EQ(screen->paused, c.pausedAfter);
        EXPECT_EQ(screen->quitChoice, c.choiceAfter);
        EXPECT_EQ(screen->NextState(), c.quits ? kScreenMainMenu : "");
        EXPECT_EQ(Player().firing, c.firingAfter);
    }
}

TEST_F(GameplayInput, LosingTheFocusOpensTheQuitMenuDuringPlay) {
    struct Case {
        int32_t phase;
        int32_t pausedBefore;
        int32_t pausedAfter;
    };
    // Spelling out Case for each element lets the compiler deduce the list's type, which bare
    // braces in a range-for would not allow.
    for (const Case c :
         {Case{kPhasePlay, 0, 1}, Case{kPhaseStageClear, 0, 1}, Case{kPhaseIntro, 0, 0},
          Case{kPhaseGameOver, 0, 0}, Case{kPhasePlay, 1, 1}}) {
        SCOPED_TRACE(c.phase);
        world->phase = c.phase;
        screen->paused = c.pausedBefore;
        // Starts on the other choice, so that the change to Resume can be seen when the menu
        // opens.
        screen->quitChoice = kQuitItemQuit;
        screen->FocusLost();
        EXPECT_EQ(screen->paused, c.pausedAfter);
        // The choice is checked only where the loss of focus opened the menu; for a menu that was
        // already open nothing is claimed about it.
        if (c.pausedBefore == 0 && c.pausedAfter == 1) {
            EXPECT_EQ(screen->quitChoice, kQuitItemResume);
        }
    }
}

// A key held as the focus leaves never comes up: the ship lets go of it
// as of a release, and the pen stops steering.
TEST_F(GameplayInput, LosingTheFocusLetsTheShipGoOfHeldKeysAndThePen) {
    SetFlags(Player(), {1, 0, 1, 0});
    Player().firing = 1;
    input->held[KeyUp] = 1;
    input->held[KeyLeft] = 1;
    input->held[KeyC] = 1;
    // With the pen out of play, the flags can only be cleared because of the held keys.
    screen->stylusSteering = 0;
    screen->FocusLost();
    ExpectFlags(Player(), {0, 0, 0, 0});
    EXPECT_EQ(Player().firing, 0);

    // Automatic fire (no Fire key held) stays on; the pen lets go.
    input->ClearFlags();
    // The first loss of focus opened the menu, since the phase is play; it is shut again to start
    // afresh.
    screen->paused = 0;
    // Firing with no key held stands for automatic fire, which has no key to let go of and so has
    // to survive.
    Player().firing = 1;
    // With the held keys cleared, these directions stand for the pen's steering.
    SetFlags(Player(), {0, 1, 0, 1});
    screen->stylusSteering = 1;
    screen->FocusLost();
    EXPECT_EQ(Player().firing, 1);
    EXPECT_EQ(screen->stylusSteering, 0);
    ExpectFlags(Player(), {0, 0, 0, 0});
}

TEST_F(GameplayInput, BombNeedsALiveShipABombAndNoBombGoingOff) {
    struct Case {
        const char* what;
        int32_t dying;
        int32_t bombs;
        int32_t bombActive;
        bool drops;
    };
    // The first row meets all three conditions with a single bomb; each of the others breaks just
    // one of them.
    const Case cases[] = {
        {"ready", 0, 1, 0, true},
        {"dying", 1, 3, 0, false},
        {"no bombs", 0, 0, 0, false},
        {"a bomb is going off", 0, 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player().dying = c.dying;
        Player().bombs = c.bombs;
        world->bombActive = c.bombActive;
        // Digit 0 is used because it drops bombs in any phase and whether or not the menu is open.
        input->released[KeyDigit0] = 1;
        Frame();
        EXPECT_EQ(Player().bombs, c.drops ? c.bombs - 1 : c.bombs);
        EXPECT_EQ(world->bombActive, c.drops ? 1 : c.bombActive);
    }
    // Two bomb keys in one frame drop one bomb.
    Player().dying = 0;
    Player().bombs = 3;
    world->bombActive = 0;
    // Whichever key is read first sets bombActive, and the second is then refused: 3 bombs become
    // 2, not 1.
    input->released[KeyB] = 1;
    input->released[KeyDigit0] = 1;
    Frame();
    EXPECT_EQ(Player().bombs, 2);
}

TEST_F(GameplayInput, WeaponKeysInTheirOrder) {
    // Indexed by digit; entry 0 is a filler, as digit 0 drops a bomb and chooses no weapon.
    const int32_t weaponOf[9] = {0, 21, 7, 14, 16, 17, 18, 3, 4};
    for (int digit = 1; digit <= 8; ++digit) {
        SCOPED_TRACE(digit);
        world->phase = digit % 2 == 0 ? kPhaseIntro : kPhasePlay;  // any phase
        // Counts on the digit keys having consecutive codes from KeyDigit0.
        input->released[KeyDigit0 + digit] = 1;
        Frame();
        EXPECT_EQ(Player().weaponType, weaponOf[digit]);
        EXPECT_EQ(input->released[KeyDigit0 + digit], 0);
    }
    // Several in one frame: 1, 3, 4, 5, 6, 2, 7, 8 is the order, the last wins.
    struct Together {
        std::initializer_list<int> digits;
        int32_t weapon;
    };
    // The digits in a row may stand in any order, since only the handler's order counts: for {1,
    // 8, 5} it reads 1, then 5, then 8, so weapon 4 remains. For {2, 6} it reads 6 before 2, which
    // leaves 7.
    const Together together[] = {{{2, 6}, 7}, {{1, 3}, 14}, {{2, 7}, 3}, {{1, 8, 5}, 4}};
    for (const Together& t : together) {
        for (int digit : t.digits) {
            input->released[KeyDigit0 + digit] = 1;
        }
        Frame();
        EXPECT_EQ(Player().weaponType, t.weapon);
    }
    // The row before left weapon 4, so the same value afterwards means that 9 changed nothing.
    input->released[KeyDigit9] = 1;
    Frame();
    EXPECT_EQ(Player().weaponType, 4) << "9 selects nothing";
}

TEST_F(GameplayInput, PenSteersAroundADeadZoneOfSevenPixels) {
    // The ship's box starts at (120, 160) and is 32 x 32: centre (136, 176).
    const int cx = 136;
    // The middle of the box: 120 + 32 / 2 = 136 and 160 + 32 / 2 = 176. This is the centre of the
    // picture, not of the smaller hit box.
    const int cy = 176;
    // Down and left are set beforehand, so the rows show which flags the pen clears and which it
    // leaves.
    const Flags before = {0, 1, 1, 0};
    struct Case {
        const char* what;
        int dx, dy;
        Flags after;
    };
    // The two axes differ. Sideways steering needs more than 7 pixels, vertical steering 7 or
    // more. A point that steers only sideways clears up and down, but one that steers only
    // vertically leaves left and right as they were: "7 straight above" keeps the old left flag
    // and gives {1, 0, 1, 0}.
    const Case cases[] = {
        {"on the centre", 0, 0, {0, 0, 0, 0}},      {"inside the zone", 6, -6, {0, 0, 0, 0}},
        {"7 to the right", 7, 0, {0, 0, 0, 0}},     {"8 to the right", 8, 0, {0, 0, 0, 1}},
        {"8 to the left", -8, 3, {0, 0, 1, 0}},     {"7 straight above", 0, -7, {1, 0, 1, 0}},
        {"7 straight below", 0, 7, {0, 1, 1, 0}},   {"6 below", 0, 6, {0, 0, 0, 0}},
        {"above and right", 20, -30, {1, 0, 0, 1}}, {"below and left", -20, 30, {0, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetFlags(Player(), before);
        input->stylusDown = 1;
        input->stylusDownPos = Point(cx + c.dx, cy + c.dy);
        Frame();
        // The pen-down message is used up, and stylusSteering takes over remembering that the pen
        // is on the screen.
        EXPECT_EQ(input->stylusDown, 0);
        EXPECT_EQ(screen->stylusSteering, 1);
        ExpectFlags(Player(), c.after);
        EXPECT_EQ(screen->stylusPoint.x, cx + c.dx);
        EXPECT_EQ(screen->stylusPoint.y, cy + c.dy);
    }
}

TEST_F(GameplayInput, PenFollowsMovesAndStopsTheShipWhenLifted) {
    input->stylusDown = 1;
    // In the column of the ship's centre and 76 pixels above it, so only the up flag is expected.
    input->stylusDownPos = Point(136, 100);
    Frame();
    ExpectFlags(Player(), {1, 0, 0, 0});
    // No new message: the ship keeps heading for the same point.
    SetFlags(Player(), {0, 0, 0, 0});
    // The stored point is applied again in each frame while the pen is down; otherwise the flags
    // cleared above would stay 0.
    Frame();
    ExpectFlags(Player(), {1, 0, 0, 0});
    input->stylusMoved = 1;
    // Level with the centre and 86 pixels to its left: the up flag has to go as left comes on.
    input->stylusMovePos = Point(50, 176);
    Frame();
    EXPECT_EQ(input->stylusMoved, 0);
    ExpectFlags(Player(), {0, 0, 1, 0});
    input->stylusUp = 1;
    Frame();
    EXPECT_EQ(input->stylusUp, 0);
    EXPECT_EQ(screen->stylusSteering, 0);
    ExpectFlags(Player(), {0, 0, 0, 0});
    // Moves without the pen down steer nothing.
    input->stylusMoved = 1;
    // This point would mean up and right if the pen were still steering.
    input->stylusMovePos = Point(230, 10);
    Frame();
    ExpectFlags(Player(), {0, 0, 0, 0});
}

TEST_F(GameplayInput, LiftingThePenLeavesTheEnteringShipClimbing) {
    // Lifting the pen normally clears the four directions, but the entering ship needs its up flag
    // to finish climbing in.
    Player().animationState = kShipEntering;
    SetFlags(Player(), {1, 0, 0, 0});
    input->stylusUp = 1;
    Frame();
    ExpectFlags(Player(), {1, 0, 0, 0});
}

TEST_F(GameplayInput, PenIsReadOnlyInPlayAndStageClear) {
    for (int32_t phase : {kPhaseIntro, kPhaseGameOver, kPhaseAllClear}) {
        SCOPED_TRACE(phase);
        world->phase = phase;
        SetFlags(Player(), {0, 0, 0, 0});
        input->stylusDown = 1;
        // Far above and to the left of the ship, so a pen message read by mistake would set two
        // flags.
        input->stylusDownPos = Point(10, 10);
        Frame();
        EXPECT_EQ(input->stylusDown, 1);
        ExpectFlags(Player(), {0, 0, 0, 0});
        // The handler left the message unread in these phases; it is taken back here so that each
        // phase starts without one.
        input->stylusDown = 0;
    }
}

TEST_F(GameplayInput, TappingTheQuitMenu) {
    struct Case {
        const char* what;
        Point at;
        int32_t pausedAfter;
        bool quits;
    };
    // The far corner counts as part of the button. (120, 165) lies in the gap between Quit, which
    // ends at x 99, and Resume, which starts at 140, and does nothing.
    const Case cases[] = {
        {"resume", Point(kResumeRect.Left() + 5, kResumeRect.Top() + 5), 0, false},
        {"resume, far corner", Point(kResumeRect.Right(), kResumeRect.Bottom()), 0, false},
        {"quit", Point(kQuitRect.Left() + 10, kQuitRect.Bottom() - 2), 1, true},
        {"beside both", Point(120, 165), 1, false},
        {"above both", Point(60, 100), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row that quits leaves its target screen set, so it is cleared before each tap.
        screen->SetNextState("");
        screen->paused = 1;
        input->stylusDown = 1;
        input->stylusDownPos = c.at;
        // Pen down and pen up arrive in the same frame, and down is handled first: steering has to
        // be off again at the end.
        input->stylusUp = 1;
        input->stylusUpPos = c.at;
        Frame();
        EXPECT_EQ(screen->paused, c.pausedAfter);
        EXPECT_EQ(screen->NextState(), c.quits ? kScreenMainMenu : "");
        EXPECT_EQ(screen->stylusSteering, 0);
    }
    // Not paused, a tap on the same spot only steers.
    screen->SetNextState("");
    // The rows before may have left the menu open, in which case this tap would quit.
    screen->paused = 0;
    input->stylusDown = 1;
    input->stylusDownPos = Point(kQuitRect.Left() + 10, kQuitRect.Top() + 5);
    Frame();
    EXPECT_EQ(screen->NextState(), "");
}

}  // namespace
}  // namespace gameplaytest

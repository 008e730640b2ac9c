// The menu widget: opening and closing phases, key navigation by the
// nearest item in a direction, confirm, the stylus's select-then-confirm,
// cursor smoothing and what is drawn.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "screens/Menu.h"
#include "sprite/BitmapCache.h"
#include "sprite/SpriteAnimation.h"
#include "support/SpriteFixture.h"

namespace {

// Drives a Menu with chosen time steps and inputs, then checks its state, selection, cursor and
// the pixels it draws. The fixture writes small one-colour bitmaps, builds animations from them
// whose layers are the menu's items, and passes these to the menu in a MenuLook. OpenWith brings
// the menu to its open state, after which a test feeds MenuInput values to Update and reads the
// menu's fields. Each picture has a colour of its own, so a pixel tells which picture was drawn
// there last.
constexpr uint16_t kNormal = 0x001F;
constexpr uint16_t kSelected = 0xF800;
constexpr uint16_t kCursor = 0x07E0;
constexpr uint16_t kBackground = 0x4208;

class MenuTest : public SpriteFixture {
protected:
    void SetUp() override {
        SpriteFixture::SetUp();
        WriteSolidBmp("Data/n.bmp", 10, 10, kNormal);
        WriteSolidBmp("Data/s.bmp", 10, 10, kSelected);
        // Smaller than an item on purpose: with the cursor on an item's corner, the rest of the
        // item still shows its own colour.
        WriteSolidBmp("Data/c.bmp", 4, 4, kCursor);
        WriteSolidBmp("Data/b.bmp", 240, 320, kBackground);
        MakeDisplay();
    }

    // One still 10 x 10 layer per item position; `lasting` stretches the
    // animation's duration with a second position key.
    SpriteAnimation* Items(const std::vector<Vec2>& at, const char* bitmap = "Data\\n.bmp",
                           float lasting = 0.0f) {
        AnimationDesc desc;
        // The order of the points is the order of the layers, and so gives the item indices that
        // the tests use as selections.
        for (const Vec2& p : at) {
            LayerDesc layer = StillLayer("item", Picture(bitmap), p.x, p.y);
            // The second key repeats the first point, so the layer lasts longer without moving.
            // Positions and times are parallel lists and must grow together.
            if (lasting > 0.0f) {
                PositionDesc end;
                end.x = p.x;
                end.y = p.y;
                layer.positions.push_back(end);
                layer.positionTimes.push_back(lasting);
            }
            desc.layers.push_back(layer);
        }
        return Make(desc);
    }
    SpriteAnimation* Still(const char* bitmap) {
        AnimationDesc desc;
        desc.layers.push_back(StillLayer("still", Picture(bitmap), 0, 0));
        return Make(desc);
    }
    // The fixture owns the animation and callers get a plain pointer. That pointer stays valid as
    // the vector grows, because only the unique_ptr moves and not the animation it holds. The
    // cache is set before Load so that it is in place when the pictures are loaded.
    SpriteAnimation* Make(const AnimationDesc& desc) {
        animations.push_back(std::make_unique<SpriteAnimation>());
        animations.back()->SetCache(&cache);
        animations.back()->Load(desc, Folder());
        return animations.back().get();
    }

    // A menu whose every phase shows the items at `at` (normal and selected
    // looks), opened and run once so that it is open.
    void OpenWith(const std::vector<Vec2>& at, int selection = 0, int closeOnConfirm = 1) {
        MenuLook look;
        // The phases share one animation, so an item keeps its place and look through opening,
        // open and closing, and only the selection changes its colour.
        look.openingNormal = look.openNormal = look.closingNormal = Items(at);
        look.openingSelected = look.openSelected = look.closingSelected = Items(at, "Data\\s.bmp");
        look.cursor = Still("Data\\c.bmp");
        menu.Setup(selection, look, Vec2(30, 500), closeOnConfirm, AlignLeft | AlignTop);
        ASSERT_TRUE(menu.Open());
        // Still animations last 0 s and a phase ends only once its time is beyond its length, so
        // the step must be greater than zero to reach the open state.
        ASSERT_TRUE(menu.Update(0.01f, MenuInput()));
        ASSERT_EQ(menu.state, MenuOpen);
    }

    static MenuInput Keys(int up, int down, int left, int right) {
        MenuInput input;
        input.up = up;
        input.down = down;
        input.left = left;
        input.right = right;
        return input;
    }
    // The tap and the confirm can arrive in the same update, which is how the tests set one
    // against the other.
    static MenuInput TapAt(float x, float y, int confirm = 0) {
        MenuInput input;
        input.tap = 1;
        input.tapPoint = Vec2(x, y);
        input.confirm = confirm;
        return input;
    }

    // Members are destroyed in reverse order: the menu goes before the animations it points to,
    // and these before the cache they were given. Keep this order.
    BitmapCache cache;
    std::vector<std::unique_ptr<SpriteAnimation>> animations;
    Menu menu;
};

TEST_F(MenuTest, StartsClosedAndInvisibleWithTheDocumentedDefaults) {
    EXPECT_EQ(menu.state, MenuClosed);
    EXPECT_EQ(menu.selection, 0);
    EXPECT_EQ(menu.closeOnConfirm, 1);
    EXPECT_EQ(menu.alignment, AlignLeft | AlignTop);
    EXPECT_FLOAT_EQ(menu.startPoint.y, 940.0f);
    EXPECT_TRUE(menu.Update(0.1f, MenuInput()));
    EXPECT_EQ(menu.visible, 0);
    EXPECT_TRUE(menu.Draw(&display));
    EXPECT_EQ(PixelAt(0, 0), 0) << "a closed menu draws nothing";
}

// Y grows downwards, so "down" means a larger y. An expected index equal to `from` means that the
// keys change nothing, and a `from` of -1 starts without a selection.
struct NavigationCase {
    const char* what;
    std::vector<Vec2> items;
    int from;
    MenuInput keys;
    int expected;
};

TEST_F(MenuTest, KeysMoveToTheNearestItemInTheirDirectionWithoutWrapping) {
    const std::vector<Vec2> column = {{0, 0}, {0, 30}, {0, 60}};
    const std::vector<Vec2> row = {{0, 0}, {30, 0}, {60, 0}};
    // In the two ties both items measure 40 x 40 + 1.1 x 20 x 20 = 2040. The second tie swaps
    // their order, so the right-hand item wins instead of the left, which shows that the index
    // decides and not the side.
    const NavigationCase cases[] = {
        {"down", column, 0, Keys(0, 1, 0, 0), 1},
        {"up", column, 2, Keys(1, 0, 0, 0), 1},
        {"up on the topmost item", column, 0, Keys(1, 0, 0, 0), 0},
        {"down on the lowest item", column, 2, Keys(0, 1, 0, 0), 2},
        {"up and right together: up only", {{0, 0}, {0, 30}, {30, 30}}, 1, Keys(1, 0, 0, 1), 0},
        {"left and right in a column", column, 1, Keys(0, 0, 1, 1), 1},
        {"right", row, 0, Keys(0, 0, 0, 1), 1},
        {"left", row, 2, Keys(0, 0, 1, 0), 1},
        // dy^2 + 1.1 dx^2: 100 x 100 for (0, 100) against 10 x 10 + 1.1 x
        // 100 x 100 for (100, 10).
        {"vertical distance weighs less", {{0, 0}, {100, 10}, {0, 100}}, 0, Keys(0, 1, 0, 0), 2},
        {"equal measures: the lower index", {{0, 0}, {-20, 40}, {20, 40}}, 0, Keys(0, 1, 0, 0), 1},
        {"equal measures, other order", {{20, 40}, {0, 0}, {-20, 40}}, 1, Keys(0, 1, 0, 0), 0},
        {"only strictly lower items count", {{0, 0}, {50, 0}}, 0, Keys(0, 1, 0, 0), 0},
        {"no selection: the first item, keys ignored", column, -1, Keys(0, 1, 0, 0), 0},
    };
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Open succeeds only on a closed menu, and the previous case left this one open, so each
        // case starts from a fresh menu.
        menu = Menu();
        OpenWith(c.items, c.from);
        // A marker value: afterwards the clock reads 0 if the selection changed, or a little over
        // 5 if it merely ran on.
        menu.selectedTime = 5.0f;
        ASSERT_TRUE(menu.Update(0.01f, c.keys));
        EXPECT_EQ(menu.selection, c.expected);
        EXPECT_EQ(menu.confirmed, 0);
        // Going from -1 to item 0 counts as a new selection too, so the clock restarts there as
        // well.
        if (c.expected != c.from) {
            EXPECT_FLOAT_EQ(menu.selectedTime, 0.0f) << "a new selection restarts its clock";
        } else {
            EXPECT_GT(menu.selectedTime, 5.0f);
        }
    }
}

TEST_F(MenuTest, ConfirmClosesWhenAskedAndIsSeenForOneUpdateOnly) {
    for (int closeOnConfirm : {1, 0}) {
        SCOPED_TRACE(closeOnConfirm);
        menu = Menu();
        OpenWith({{0, 0}, {0, 30}}, 1, closeOnConfirm);
        MenuInput confirm;
        confirm.confirm = 1;
        ASSERT_TRUE(menu.Update(0.01f, confirm));
        EXPECT_EQ(menu.confirmed, 1);
        EXPECT_EQ(menu.selection, 1);
        EXPECT_EQ(menu.state, closeOnConfirm ? MenuClosing : MenuOpen);
        // An update without input clears the flag, even while the menu is closing, so an owner has
        // to read `confirmed` after each Update.
        ASSERT_TRUE(menu.Update(0.01f, MenuInput()));
        EXPECT_EQ(menu.confirmed, 0);
    }
}

TEST_F(MenuTest, AStylusChoiceTakesOneTapToSelectAndASecondToConfirm) {
    OpenWith({{0, 0}, {0, 30}, {0, 60}}, 0);
    // Item 2 covers y 60 to 69, so the point is inside it. The first tap only moves the selection
    // there; the second finds it already selected and confirms.
    ASSERT_TRUE(menu.Update(0.01f, TapAt(5, 65)));
    EXPECT_EQ(menu.selection, 2);
    EXPECT_EQ(menu.confirmed, 0);
    EXPECT_EQ(menu.state, MenuOpen);
    ASSERT_TRUE(menu.Update(0.01f, TapAt(5, 65)));
    EXPECT_EQ(menu.confirmed, 1);
    EXPECT_EQ(menu.state, MenuClosing);

    // Without close on confirm the tap confirms and the menu stays open.
    menu = Menu();
    OpenWith({{0, 0}, {0, 30}}, 1, 0);
    // The point (9, 39) is the last pixel of item 1, so the far edges count as inside. The item is
    // selected from the start, so one tap is enough.
    ASSERT_TRUE(menu.Update(0.01f, TapAt(9, 39)));
    EXPECT_EQ(menu.confirmed, 1);
    EXPECT_EQ(menu.state, MenuOpen);
}

TEST_F(MenuTest, ATapOnEmptySpaceCancelsAConfirmButNotTheClosingItStarted) {
    OpenWith({{0, 0}, {0, 30}}, 0);
    // The point lies outside both items. The confirm still starts the closing, but `confirmed`
    // reads 0, so a closing menu does not by itself mean that a choice was made.
    ASSERT_TRUE(menu.Update(0.01f, TapAt(100, 200, 1)));
    EXPECT_EQ(menu.confirmed, 0);
    EXPECT_EQ(menu.state, MenuClosing);
    EXPECT_EQ(menu.selection, 0);

    // A confirm with a tap on another item: that item is selected, nothing
    // is confirmed.
    menu = Menu();
    OpenWith({{0, 0}, {0, 30}}, 0, 0);
    // The point is on item 1 while item 0 is selected. Close on confirm is off here, so the menu
    // does not start to close.
    ASSERT_TRUE(menu.Update(0.01f, TapAt(5, 35, 1)));
    EXPECT_EQ(menu.confirmed, 0);
    EXPECT_EQ(menu.selection, 1);
}

TEST_F(MenuTest, PhasesLastAsLongAsTheLongerOfTheirTwoAnimations) {
    MenuLook look;
    look.openingNormal = Items({{0, 0}}, "Data\\n.bmp", 0.2f);
    look.openingSelected = Items({{0, 0}}, "Data\\s.bmp", 0.5f);
    look.openNormal = Items({{0, 0}});
    look.closingNormal = Items({{0, 0}}, "Data\\n.bmp", 0.3f);
    // No closing selected animation: it counts as lasting 0.
    menu.Setup(0, look, Vec2(0, 0), 1, AlignLeft | AlignTop);
    ASSERT_TRUE(menu.Open());
    EXPECT_FALSE(menu.Open()) << "only a closed menu opens";
    // 0.25 s is past the 0.2 s of the normal animation but not the 0.5 s of the selected one, so
    // the phase goes on. Two steps of 0.25 add up to exactly 0.5 in floating point, which makes
    // the boundary check below dependable.
    ASSERT_TRUE(menu.Update(0.25f, MenuInput()));
    EXPECT_EQ(menu.state, MenuOpening);
    ASSERT_TRUE(menu.Update(0.25f, MenuInput()));
    EXPECT_EQ(menu.state, MenuOpening) << "0.5 s is not beyond 0.5 s";
    ASSERT_TRUE(menu.Update(0.01f, MenuInput()));
    EXPECT_EQ(menu.state, MenuOpen);
    // The time beyond the end of a phase is not carried over: the open state starts at 0, not at
    // 0.01.
    EXPECT_FLOAT_EQ(menu.stateTime, 0.0f);
    EXPECT_FALSE(menu.Open());

    MenuInput confirm;
    confirm.confirm = 1;
    ASSERT_TRUE(menu.Update(0.01f, confirm));
    ASSERT_EQ(menu.state, MenuClosing);
    // 0.29 s is short of the 0.3 s closing animation; the next 0.02 s brings it to 0.31 and ends
    // the phase.
    ASSERT_TRUE(menu.Update(0.29f, MenuInput()));
    EXPECT_EQ(menu.state, MenuClosing);
    ASSERT_TRUE(menu.Update(0.02f, MenuInput()));
    EXPECT_EQ(menu.state, MenuClosed);
    EXPECT_EQ(menu.visible, 1) << "still shown in the update that closed it";
    ASSERT_TRUE(menu.Update(0.02f, MenuInput()));
    EXPECT_EQ(menu.visible, 0);
    EXPECT_TRUE(menu.Open()) << "a closed menu opens again";
}

TEST_F(MenuTest, AnOpenMenuWithoutItsItemsAnimationFailsTheUpdate) {
    // An empty look has no animations at all. Opening treats them as lasting 0 s and passes, but
    // the open state needs its items, so the failure shows one update later.
    menu.Setup(0, MenuLook(), Vec2(0, 0), 1, AlignLeft | AlignTop);
    ASSERT_TRUE(menu.Open());
    EXPECT_TRUE(menu.Update(0.01f, MenuInput())) << "opening without animations ends at once";
    EXPECT_EQ(menu.state, MenuOpen);
    EXPECT_FALSE(menu.Update(0.01f, MenuInput()));
}

TEST_F(MenuTest, TheOwnerClosesAMenuItKeepsOpen) {
    OpenWith({{0, 0}}, 0, 0);
    // Does what a confirm does when close on confirm is set: the state changes and its clock
    // starts at 0. A second call finds the menu already closing and is refused.
    EXPECT_TRUE(menu.StartClosing());
    EXPECT_EQ(menu.state, MenuClosing);
    EXPECT_FLOAT_EQ(menu.stateTime, 0.0f);
    EXPECT_FALSE(menu.StartClosing()) << "only an open menu";
}

struct AlignCase {
    int alignment;
    float x, y;
};

TEST_F(MenuTest, TheCursorAimsAtThePointOfTheSelectedItemThatTheAlignmentNames) {
    // Item 1 covers x 40..49, y 60..69.
    const AlignCase cases[] = {
        {AlignLeft | AlignTop, 40.0f, 60.0f},
        {AlignCentreX | AlignCentreY, 44.5f, 64.5f},
        {AlignRight | AlignBottom, 49.0f, 69.0f},
        {AlignLeft | AlignRight | AlignBottom, 40.0f, 69.0f},  // the first bit wins
        {AlignCentreX, 44.5f, 500.0f},                         // y keeps its start
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.alignment);
        menu = Menu();
        OpenWith({{0, 0}, {40, 60}}, 1);
        menu.alignment = c.alignment;
        // The update in OpenWith has already aimed the cursor at the item. Without this line the
        // last case would find y at 60, not at the start value of 500.
        menu.cursorTarget = Vec2(30, 500);
        // A step of zero is enough, because the target is set at once; only the waypoint and the
        // position glide.
        ASSERT_TRUE(menu.Update(0.0f, MenuInput()));
        EXPECT_FLOAT_EQ(menu.cursorTarget.x, c.x);
        EXPECT_FLOAT_EQ(menu.cursorTarget.y, c.y);
    }
}

TEST_F(MenuTest, TheCursorGlidesInTwoStagesAndSnapsWhenAStepCrossesItsAim) {
    OpenWith({{100, 100}}, 0);
    menu.cursorTarget = Vec2(100, 100);
    // OpenWith's update has already moved both points, so they are put back to get round numbers.
    menu.cursorWaypoint = Vec2(0, 0);
    menu.cursorPosition = Vec2(0, 0);
    ASSERT_TRUE(menu.Update(0.05f, MenuInput()));
    // Waypoint: half way (0.05 x 10); position: half way to the new waypoint.
    EXPECT_FLOAT_EQ(menu.cursorWaypoint.x, 50.0f);
    EXPECT_FLOAT_EQ(menu.cursorPosition.x, 25.0f);
    EXPECT_FLOAT_EQ(menu.cursorPosition.y, 25.0f);

    // A step of 0.15 s would go 1.5 times the distance: x crosses, so the
    // point lands on its aim.
    menu.cursorWaypoint = Vec2(0, 0);
    menu.cursorPosition = Vec2(0, 0);
    // The factor is 0.15 x 10 = 1.5, which would carry x from 0 to 150, past the aim at 100. Both
    // axes are then set to the aim.
    ASSERT_TRUE(menu.Update(0.15f, MenuInput()));
    EXPECT_FLOAT_EQ(menu.cursorWaypoint.x, 100.0f);
    EXPECT_FLOAT_EQ(menu.cursorWaypoint.y, 100.0f);

    // Without any x difference the crossing is not seen and y overshoots.
    menu.cursorWaypoint = Vec2(100, 0);
    menu.cursorPosition = Vec2(100, 0);
    ASSERT_TRUE(menu.Update(0.15f, MenuInput()));
    EXPECT_FLOAT_EQ(menu.cursorWaypoint.y, 150.0f);
}

TEST_F(MenuTest, DrawsBackgroundThenItemsWithTheSelectedLookThenTheCursor) {
    MenuLook look;
    look.background = Still("Data\\b.bmp");
    look.openingNormal = look.openNormal = look.closingNormal = Items({{0, 0}, {0, 30}});
    look.openingSelected = look.openSelected = look.closingSelected =
        Items({{0, 0}, {0, 30}}, "Data\\s.bmp");
    look.cursor = Still("Data\\c.bmp");
    // The cursor starts on item 1's corner and stays there.
    menu.Setup(1, look, Vec2(0, 30), 1, AlignLeft | AlignTop);
    ASSERT_TRUE(menu.Open());
    ASSERT_TRUE(menu.Update(0.01f, MenuInput()));
    // A null display is refused with false, without a crash.
    EXPECT_FALSE(menu.Draw(nullptr));
    ASSERT_TRUE(menu.Draw(&display));
    EXPECT_EQ(PixelAt(100, 200), kBackground);
    EXPECT_EQ(PixelAt(5, 5), kNormal);
    // The 4 x 4 cursor at (0, 30) covers x 0 to 3 and y 30 to 33. This point is in item 1 but
    // outside the cursor, while (1, 31) is inside both.
    EXPECT_EQ(PixelAt(5, 35), kSelected);
    EXPECT_EQ(PixelAt(1, 31), kCursor) << "the cursor is drawn over the item";

    // While closing there is no cursor.
    MenuInput confirm;
    confirm.confirm = 1;
    ASSERT_TRUE(menu.Update(0.01f, confirm));
    ASSERT_EQ(menu.state, MenuClosing);
    // Wipes the first picture, so that the pixels checked next can only come from the second Draw.
    display.Clear();
    ASSERT_TRUE(menu.Draw(&display));
    EXPECT_EQ(PixelAt(1, 31), kSelected);
    EXPECT_EQ(PixelAt(5, 5), kNormal);
}

}  // namespace

// The name entry screen: the keyboard's key steps and tap cells, typing
// with its limit, End, and the continue file it reads and leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context/ScreenNames.h"
#include "screens/EditNameScreen.h"
#include "screens/NameKeyboard.h"
#include "support/FrontFixture.h"

namespace {

struct StepCase {
    const char* what;
    // One of the keyboard's step functions: it takes the selected position and gives the new one,
    // so the steps can be tested without a screen.
    int (*step)(int);
    int from;
    int to;
};

// Positions run in rows of ten, so up and down move by 10 and left and right by 1. In the last
// row, cells 95 and 96 belong to Back and 97 to 99 to End: down from 86 lands on 96 and so on
// Back. A step off these wide keys need not undo the step onto them, as up from Back gives 85.
TEST(NameKeyboard, KeyStepsWrapAndLandOnBackAndEnd) {
    using namespace keyboard;
    const StepCase cases[] = {
        {"up", Up, 15, 5},
        {"up from the first row wraps", Up, 3, 93},
        {"up from column 6 of the first row: Back", Up, 6, kBack},
        {"up from column 7: End, which covers it", Up, 7, kEnd},
        {"up from column 8: End", Up, 8, kEnd},
        {"up from End", Up, kEnd, 88},
        {"up from Back", Up, kBack, 85},
        {"down", Down, 5, 15},
        {"down from the last row wraps", Down, 93, 3},
        {"down to Back", Down, 86, kBack},
        {"down to End", Down, 89, kEnd},
        {"down from column 7 to End", Down, 87, kEnd},
        {"down from Back: column 6", Down, kBack, 6},
        {"down from End: column 9", Down, kEnd, 9},
        {"left", Left, 15, 14},
        {"left from column 0 wraps", Left, 20, 29},
        {"left from the last row's column 0: End", Left, 90, kEnd},
        {"left from End: Back", Left, kEnd, kBack},
        {"left from Back", Left, kBack, 94},
        {"right", Right, 14, 15},
        {"right from column 9 wraps", Right, 29, 20},
        {"right from the last character: Back", Right, 94, kBack},
        {"right from Back: End", Right, kBack, kEnd},
        {"right from End", Right, kEnd, 90},
    };
    for (const StepCase& c : cases) {
        EXPECT_EQ(c.step(c.from), c.to) << c.what;
    }
}

// The area is 221 wide and 171 high, and a tenth of each, rounded down, gives the cell size. The
// pixel left over at the right and at the bottom belongs to no cell, hence -1 at x 229 and at y
// 255. The point (31, 102) is 22 and 17 from the corner: column 1 of row 1, cell 11.
TEST(NameKeyboard, TapCellsAreTwentyTwoByEighteenFromTheTopLeft) {
    const Rect area(9, 85, 230, 256);  // cells 22 x 17
    EXPECT_EQ(keyboard::CellAt(area, 9, 85), 0);
    EXPECT_EQ(keyboard::CellAt(area, 30, 101), 0);
    EXPECT_EQ(keyboard::CellAt(area, 31, 102), 11);
    EXPECT_EQ(keyboard::CellAt(area, 9 + 219, 85 + 169), 99);
    EXPECT_EQ(keyboard::CellAt(area, 9 + 220, 100), -1) << "x = left + 10 cw is outside";
    EXPECT_EQ(keyboard::CellAt(area, 100, 85 + 170), -1);
    EXPECT_EQ(keyboard::CellAt(area, 8, 100), -1);
    EXPECT_EQ(keyboard::CellAt(area, 100, 84), -1);
}

class EditNameTest : public FrontFixture {
protected:
    void SetUp() override {
        FrontFixture::SetUp();
        LoadArt();
        screen = Add(new EditNameScreen(), kScreenEditName);
    }
    void Enter() {
        Start(kScreenEditName);
        // A failed ASSERT in a helper leaves only the helper; the test that called it goes on.
        ASSERT_TRUE(Frame(0.0f));
    }
    // Taps the centre of keyboard cell c.
    void TapCell(int c) {
        // Cell 33, the 'A', is column 3 of row 3: x = 9 + 66 + 11 = 86 and y = 85 + 51 + 8 = 144.
        Touch(9 + 22 * (c % 10) + 11, 85 + 17 * (c / 10) + 8);
        ASSERT_TRUE(Frame());
    }
    void Key(int slot) {
        Release(slot);
        ASSERT_TRUE(Frame());
    }
    std::string Name() const { return screen->name.CStr(); }

    // The same object serves each Enter of a test, so a test that enters twice also shows what a
    // new visit resets or reads back.
    EditNameScreen* screen = nullptr;
};

// A character's cell is its code less 32, so right and down from 0 reach 1, the '!', and 11, the
// '+'. End wants two taps in succession: stepping to Back between them makes the next tap a first
// one again.
TEST_F(EditNameTest, KeysMoveAndTypeTapsTypeAtOnceAndEndTakesTwoTaps) {
    Enter();
    EXPECT_EQ(screen->selection, 0);
    Key(KeyRight);  // '!'
    Key(KeyDown);   // '+'
    Key(KeyStart);
    EXPECT_EQ(Name(), "+");
    TapCell('A' - 32);
    TapCell('b' - 32);
    EXPECT_EQ(Name(), "+Ab");
    EXPECT_EQ(screen->selection, 'b' - 32);
    TapCell(96);  // the second half of Back
    EXPECT_EQ(Name(), "+A");
    EXPECT_EQ(screen->selection, keyboard::kBack);
    Key(KeyStart);  // Back by key
    EXPECT_EQ(Name(), "+");
    TapCell(97);  // End reaches over column 7: no cell is dead
    EXPECT_EQ(screen->selection, keyboard::kEnd);
    EXPECT_EQ(screen->done, 0) << "the first tap on End only selects it";
    Key(KeyLeft);
    EXPECT_EQ(screen->selection, keyboard::kBack);
    TapCell(98);
    EXPECT_EQ(screen->selection, keyboard::kEnd);
    EXPECT_EQ(screen->done, 0) << "the first tap on End only selects it";
    EXPECT_EQ(Requested(), "");
    // End is still selected from the tap before, so this one confirms. The taps at 97, 98 and 99
    // try each column that End covers.
    TapCell(99);
    EXPECT_EQ(screen->done, 1);
    EXPECT_EQ(Requested(), kScreenHighScore);
    EXPECT_EQ(std::string(game.playerName.CStr()), "+");
}

TEST_F(EditNameTest, TheNameStopsAtEighteenCharactersAndBackStillWorks) {
    Enter();
    for (int i = 0; i < 20; ++i) {
        // Types a to t, two letters more than fit, so s and t are dropped.
        TapCell('a' - 32 + (i % 26));
    }
    EXPECT_EQ(Name(), "abcdefghijklmnopqr");
    screen->selection = keyboard::kBack;
    Key(KeyStart);
    EXPECT_EQ(Name(), "abcdefghijklmnopq");
    screen->selection = keyboard::kBack;
    game.playerName = "";
    // Seventeen presses empty the name, and the last three find nothing to erase.
    for (int i = 0; i < 20; ++i) {
        Key(KeyStart);
    }
    EXPECT_EQ(Name(), "") << "Back on an empty name does nothing";
}

TEST_F(EditNameTest, EndWithAnEmptyNameFilesItAsZoqAndClearsTheContinueFile) {
    // Marker 2 with a length of 0 and no score: an entry left before anything was typed.
    WriteBytes("Data/Continue.dat", {2, 0, 0, 0, 0, 0, 0, 0});
    Enter();
    screen->selection = keyboard::kEnd;
    Key(KeyStart);
    EXPECT_EQ(Requested(), kScreenHighScore);
    screen->Leave();
    EXPECT_EQ(std::string(game.playerName.CStr()), "ZOQ");
    // A finished entry leaves the marker 0 alone, where an unfinished one leaves marker 2 with its
    // name and score.
    EXPECT_EQ(ReadBytes("Data/Continue.dat"), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(EditNameTest, AnUnfinishedEntryIsKeptAndResumedWithItsScore) {
    game.score = 12345;
    Enter();
    TapCell('J' - 32);
    TapCell('O' - 32);
    screen->Leave();  // the program ends
    // The layout is the marker, the name with its length in front, and the score, each number in
    // four bytes with the low one first.
    std::vector<uint8_t> expected = {2, 0, 0, 0};
    PutName(&expected, "JO");
    PutInt32(&expected, 12345);
    EXPECT_EQ(ReadBytes("Data/Continue.dat"), expected);

    // The file's score is taken only while the context's is 0, so clearing it shows that 12345 was
    // read back.
    game.score = 0;  // a new run
    Enter();
    EXPECT_EQ(Name(), "JO");
    EXPECT_EQ(game.score, 12345);

    // A score handed over by a game just played is not replaced.
    game.score = 500;
    Enter();
    EXPECT_EQ(game.score, 500);
}

struct ContinueCase {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string name;
    int score;  // the context's score after Enter (it starts at 0)
};

TEST_F(EditNameTest, DamagedOrForeignContinueFilesGiveAnEmptyName) {
    // Takes the length apart from the bytes, so that the two can disagree.
    auto file = [](int32_t marker, int32_t length, const std::string& bytes) {
        std::vector<uint8_t> out;
        PutInt32(&out, marker);
        PutInt32(&out, length);
        out.insert(out.end(), bytes.begin(), bytes.end());
        return out;
    };
    // A bad length gives up the whole name, not just the part that is missing, while a valid one
    // over 18 is only cut. The last case passes its score with an explicit length of 4, because
    // the text has zero bytes in it: 10 27 00 00 is 0x2710, or 10000.
    const ContinueCase cases[] = {
        {"a saved game", file(1, 2, "AB"), "", 0},
        {"marker 2 without a score (an older file)", file(2, 2, "AB"), "AB", 0},
        {"name cut short by the end", file(2, 5, "AB"), "", 0},
        {"negative length", file(2, -4, "ABCD"), "", 0},
        {"length above 255", file(2, 256, std::string(256, 'x')), "", 0},
        {"huge length", file(2, 0x7FFFFFFF, "AB"), "", 0},
        {"a long name is cut to 18", file(2, 20, "ABCDEFGHIJKLMNOPQRST"), "ABCDEFGHIJKLMNOPQR", 0},
        {"marker only", {2, 0, 0, 0}, "", 0},
        {"with a score", file(2, 1, std::string("Z") + std::string("\x10\x27\0\0", 4)), "Z", 10000},
    };
    for (const ContinueCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("Data/Continue.dat", c.bytes);
        // Needed in each round: a score left by an earlier case would keep the file's score from
        // being taken.
        game.score = 0;
        Enter();
        EXPECT_EQ(Name(), c.name);
        EXPECT_EQ(game.score, c.score);
    }
}

TEST_F(EditNameTest, DrawsTheKeyboardWithTheSelectionAndTheBlinkingCursor) {
    Enter();
    screen->selection = keyboard::kEnd;
    // The selection was changed after the first frame, so another one has to draw it.
    ASSERT_TRUE(Frame(0.0f));
    // The colours go through ToPixel because a 16-bit screen pixel cannot hold all 24 bits of a
    // colour.
    const uint16_t cell = Color(0x0E1A3A).ToPixel();
    const uint16_t selected = Color(0x1C7CB8).ToPixel();
    const uint16_t outline = Color(0x2A5C8C).ToPixel();
    const uint16_t selectedOutline = Color(0xE8FCFF).ToPixel();
    // This is the corner of cell 0 and so on its outline; (20, 95) lies inside the same cell.
    EXPECT_EQ(PixelAt(9, 85), outline);
    EXPECT_EQ(PixelAt(20, 95), cell);
    // End covers columns 7 to 9 of the last row: x 163 to 230, with no dead
    // cell between it and Back.
    EXPECT_EQ(PixelAt(200, 85 + 153 + 8), selected);
    EXPECT_EQ(PixelAt(170, 85 + 153 + 8), selected);
    // 163 is 9 + 7 * 22, the left edge of column 7, where the outline of End begins.
    EXPECT_EQ(PixelAt(163, 85 + 153 + 8), selectedOutline);
    // Back covers columns 5 and 6: x 119 to 164.
    EXPECT_EQ(PixelAt(150, 85 + 153 + 8), cell);
}

}  // namespace

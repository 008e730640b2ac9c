// The name entry screen: typed text, keys and taps on the keyboard, the
// name with its blinking cursor, and the continue file it leaves behind.
#include "screens/EditNameScreen.h"

#include "context/ScreenNames.h"
#include "font/BitmapFont.h"
#include "gfx/Gf2D.h"
#include "screens/ContinueMarker.h"
#include "screens/FrontAnimations.h"
#include "screens/NameKeyboard.h"
#include "screens/NameKeyboardView.h"
#include "sprite/SpriteAnimation.h"
#include "util/Stream.h"
#include "util/System.h"

namespace {

// Runs one name entry from resume to hand-over. Enter restores a pending name, and Update turns
// keys, typed text and taps into calls of Type, Erase and Accept, which change name, selection and
// done. Once done is set, the end of Update requests the high-score screen. Leave reads done to
// choose between clearing the continue file and storing the unfinished name there, so Enter has to
// reset it.
String ContinuePath() {
    return GetAppDir() + "Data\\Continue.dat";
}

// Reads an input flag and clears it, so that one release or tap acts once and is not found again
// by a later update.
int Take(int* flag) {
    const int value = *flag;
    *flag = 0;
    return value;
}

}  // namespace

bool EditNameScreen::Enter() {
    GameContext& game = Game();
    selection = 0;
    background = FrontAnimation(game, 44);
    overlay = FrontAnimation(game, 43);
    name = "";
    const String path = ContinuePath();
    ContinueRecord record;
    PlayerFileStatus status = ReadContinueFile(path, &record);
    // The name stays empty unless the file was read and its marker says a name entry is pending; a
    // file with another marker keeps its status.
    if (status == PlayerFileStatus::Read && record.marker == ContinueNameEntry) {
        MemoryInStream in(record.body.data(), record.body.size());
        PendingName pending;
        if (ReadPendingName(in, game.maxNameLength, &pending)) {
            name = pending.name;
            // A resumed entry brings its score back, unless a game has just
            // handed one over.
            if (pending.hasScore && game.score == 0) {
                game.score = pending.score;
            }
        } else {
            status = SetAsideDamaged(path, "the pending name entry is damaged, it starts empty");
        }
    }
    game.NotePlayerFile(PlayerFileContinue, status);
    done = 0;
    // Paired with the ReadText(false) in Leave.
    game.ReadText(true);
    return true;
}

bool EditNameScreen::Leave() {
    GameContext& game = Game();
    game.ReadText(false);
    const String path = ContinuePath();
    // When replacing is refused, neither branch below writes, but an accepted empty name still
    // gets its default.
    const bool mayWrite = game.playerFiles.MayReplace(PlayerFileContinue, path);
    if (done) {
        if (mayWrite && !WriteNothingToContinue(path)) {
            game.ReportSaveFailure("the finished name entry");
        }
        // The high-score screen takes an empty playerName with a qualifying score as the sign to
        // open the name entry, so an accepted empty name must be filled here or the player would
        // be sent straight back.
        if (game.playerName.IsEmpty()) {
            game.playerName = "ZOQ";
        }
    } else if (mayWrite && !WritePendingName(path, name, game.score)) {
        // Left unfinished: the program is ending.
        game.ReportSaveFailure("the name being entered");
    }
    return true;
}

// A full name ignores the character without a sound: with a maxNameLength of 3, "AB" takes one
// more and "ABC" takes none.
void EditNameScreen::Type(char character) {
    if (name.Length() < Game().maxNameLength) {
        name.Append(character);
        PlayEffect(&Game(), SoundKey);
    }
}

// Rebuilds the name from all bytes but the last; the length check keeps the count from going below
// 0.
void EditNameScreen::Erase() {
    if (name.Length() > 0) {
        String shorter;
        shorter.AppendBytes(name.CStr(), name.Length() - 1);
        name = shorter;
        PlayEffect(&Game(), SoundKey);
    }
}

// Only records the result: the screen change waits for the end of Update, and the default for an
// empty name for Leave.
void EditNameScreen::Accept() {
    Game().playerName = name;
    done = 1;
}

bool EditNameScreen::Update(float /*dt*/, int paused) {
    if (paused) {
        return true;
    }
    InputState& input = Game().input;
    const int select = Take(&input.released[KeyStart]);
    const int up = Take(&input.released[KeyUp]);
    const int down = Take(&input.released[KeyDown]);
    const int left = Take(&input.released[KeyLeft]);
    const int right = Take(&input.released[KeyRight]);
    // Cleared without being read, as KeyB has no action here and its release should not stay set.
    input.released[KeyB] = 0;
    const int tap = Take(&input.stylusDown);
    // Comes before the key handling, so a typed character has already moved the selection when the
    // direction keys and Start use it.
    TakeText(input);

    if (up) {
        selection = keyboard::Up(selection);
    }
    if (down) {
        selection = keyboard::Down(selection);
    }
    if (left) {
        selection = keyboard::Left(selection);
    }
    if (right) {
        selection = keyboard::Right(selection);
    }
    if (select) {
        if (selection == keyboard::kBack) {
            Erase();
        } else if (selection == keyboard::kEnd) {
            Accept();
        } else {
            Type(keyboard::CharacterOf(selection));
        }
    }
    if (tap) {
        Tap(input.stylusDownPos.x, input.stylusDownPos.y);
    }
    // Typed Enter, Start on End and a tap on the selected End all meet here.
    if (done) {
        SetNextState(kScreenHighScore);
    }
    return true;
}

// Typed on a keyboard: characters go in (and the grid shows where they
// are), Backspace erases, Enter accepts.
void EditNameScreen::TakeText(InputState& input) {
    // Stops once the name is accepted: "AB", Enter, "C" in one update gives "AB", and the "C" is
    // dropped with the buffer below.
    for (int i = 0; i < input.textLength && done == 0; ++i) {
        const char c = input.text[i];
        if (c == kTextErase) {
            Erase();
        } else if (c == kTextEnter) {
            Accept();
        } else if (c >= ' ' && c <= '~') {
            Type(c);
            // Cells are numbered in character order from the space, so 'A' (65 - 32) selects cell
            // 33. The selection moves even when the name is full.
            selection = c - ' ';
        }
    }
    input.textLength = 0;
}

// One tap types a character or erases at once; End needs a tap to select
// it and a second to accept.
void EditNameScreen::Tap(int x, int y) {
    const int cell = keyboard::CellAt(Game().keyboardRect, x, y);
    if (cell < 0) {
        return;
    }
    // End covers three cells that share one selection value. The test runs before the selection is
    // set, so the first tap selects and the next accepts; if the direction keys had already
    // reached End, one tap accepts.
    if (cell == keyboard::kEndCell0 || cell == keyboard::kEndCell1 || cell == keyboard::kEndCell2) {
        if (selection == keyboard::kEnd) {
            Accept();
        }
        selection = keyboard::kEnd;
        return;
    }
    // Turned into kBack so that the selection holds the value that the tests here and in Update
    // look for.
    const int key = cell == keyboard::kBackCell2 ? keyboard::kBack : cell;
    if (key == keyboard::kBack) {
        Erase();
    } else {
        Type(keyboard::CharacterOf(key));
    }
    selection = key;
}

// Draws back to front: the overlay comes last and lies over the keyboard and the name. A missing
// animation is skipped.
bool EditNameScreen::Render() {
    GameContext& game = Game();
    if (background != nullptr) {
        background->Draw(game.display, Vec2(0.0f, 0.0f), time);
    }
    DrawKeyboard();
    DrawName();
    if (overlay != nullptr) {
        overlay->Draw(game.display, Vec2(0.0f, 0.0f), time);
    }
    return true;
}

void EditNameScreen::DrawKeyboard() {
    GameContext& game = Game();
    DrawNameKeyboard(game.display, game.font, game.keyboardRect, selection);
}

void EditNameScreen::DrawName() {
    GameContext& game = Game();
    const Rect& field = game.nameFieldRect;
    const int w = game.font.TextWidth(name);
    const int h = game.font.TextHeight(name);
    // Centred by the width without the cursor, so the name does not shift as the cursor blinks. In
    // a field from 20 to 220, a name 60 wide starts at 20 + (200 - 60) / 2 = 90.
    const int hx = field.Left() + (field.Right() - field.Left() - w) / 2;
    const int hy = field.Top() + (field.Bottom() - field.Top() - h) / 2;
    String shown = name;
    // The cursor blinks every half second while there is room.
    if (static_cast<int>(time * 2.0f) % 2 == 1 && name.Length() < game.maxNameLength) {
        // At time 0.7 the doubled value 1.4 is cut to 1, which is odd, so the cursor shows; at 1.2
        // it is cut to 2 and the cursor is hidden.
        shown.Append('_');
    }
    GC* target = game.display.backBuffer.GetGC();
    // Nine draws shifted by -1 to 1 both ways make a one-pixel outline; the draw in the normal
    // font has to follow, to cover the middle.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            game.fontBlack.DrawText(target, hx + i - 1, hy + j - 1, shown);
        }
    }
    game.font.DrawText(target, hx, hy, shown);
}

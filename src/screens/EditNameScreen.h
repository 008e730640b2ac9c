// EditNameScreen (kScreenEditName): the player types a name for a
// qualifying score on a keyboard (Backspace erases, Enter ends) or on the
// on-screen keyboard, by the direction keys and Start, a controller or the
// stylus, at most maxNameLength characters. End hands the
// name to the high-score screen in playerName. An entry left unfinished
// (the program ended) is kept in "Data\Continue.dat" and resumed from the
// level selection.
#pragma once

#include "context/GameScreen.h"
#include "context/InputState.h"
#include "util/String.h"

class SpriteAnimation;

class EditNameScreen : public GameScreen {
public:
    EditNameScreen() = default;

    bool Enter() override;
    bool Leave() override;
    bool Update(float dt, int paused) override;
    bool Render() override;

    // The key actions, also used by the stylus.
    void Type(char character);
    void Erase();
    void Accept();

    int selection = 0;  // keyboard::kBack, keyboard::kEnd or a character cell
    String name;
    int done = 0;                           // End accepted
    SpriteAnimation* background = nullptr;  // not owned
    SpriteAnimation* overlay = nullptr;     // not owned

private:
    void TakeText(InputState& input);
    void Tap(int x, int y);
    void DrawKeyboard();
    void DrawName();
};

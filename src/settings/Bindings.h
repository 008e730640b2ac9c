// Which keyboard keys and controller buttons play which game key. Every
// game key raises one key slot of the input flags; a few keys that cannot
// be rebound (Space, 0, 9, F8, F9) raise slots of their own unless a game
// key has taken them.
#pragma once

#include <cstdint>

#include "util/String.h"

// The game keys a player can bind, in the order the controls screen lists
// them and the settings file writes them.
enum GameKey : int {
    GameKeyUp = 0,
    GameKeyDown,
    GameKeyLeft,
    GameKeyRight,
    GameKeyStart,  // menus: choose; play: automatic fire on or off
    GameKeyFire,   // fire while held
    GameKeyBomb,   // drop a bomb; in the quit menu, quit the game
    GameKeyQuitMenu,
    GameKeyWeapon1,  // .. GameKeyWeapon8
    GameKeyWeapon8 = GameKeyWeapon1 + 7,
    kGameKeyCount,
};

// Where a binding comes from.
enum BindingKind : int {
    BindKeyboard = 0,    // platform key codes
    BindController = 1,  // platform::PadButton
    kBindingKindCount,
};

// A game key's name in the settings file ("quit_menu"), its label on the
// screens ("Quit menu"), what it does, and the key slot it raises.
struct GameKeyInfo {
    const char* fileName;
    const char* label;
    const char* what;
    int slot;
};
const GameKeyInfo& InfoOf(int gameKey);

// The codes bound to one game key from one kind of device, first one
// first. At most kMaxBindings; no code twice.
struct BindingList {
    static constexpr int kMaxBindings = 4;

    uint32_t codes[kMaxBindings] = {};
    int count = 0;

    bool Contains(uint32_t code) const;
    // False when the code is already there or the list is full.
    bool Add(uint32_t code);
    void Remove(uint32_t code);
    bool operator==(const BindingList& other) const;
};

class Bindings {
public:
    // The bindings of a game without a settings file.
    static Bindings Defaults();

    const BindingList& List(int gameKey, BindingKind kind) const { return lists[gameKey][kind]; }
    BindingList& List(int gameKey, BindingKind kind) { return lists[gameKey][kind]; }

    // The game key a code is bound to, or -1.
    int GameKeyOf(BindingKind kind, uint32_t code) const;
    // The key slot a keyboard key or a button raises: its game key's, else
    // the slot of a fixed key; -1 for none.
    int SlotForKey(uint32_t key) const;
    int SlotForButton(uint32_t button) const;

    // Makes `code` the only binding of its kind for the game key. When
    // another game key held it, that key loses it, and if it is left with
    // none it takes the game key's previous ones (the two swap). Returns
    // the game key that lost the code, or -1.
    int Bind(int gameKey, BindingKind kind, uint32_t code);

    // Gives every game key left without a binding of the kind, where it has
    // defaults, its defaults back: those no other key holds, or else taken
    // back from the key that holds them. True when something changed.
    bool RestoreMissing(BindingKind kind);

    bool operator==(const Bindings& other) const;

private:
    BindingList lists[kGameKeyCount][kBindingKindCount];
};

// How the screens name a key or button: the key's own name, the button by
// what is printed on most controllers ("A", "Start", "D-pad up").
String BindingLabel(BindingKind kind, uint32_t code);

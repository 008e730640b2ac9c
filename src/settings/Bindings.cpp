// The game keys, their default bindings, the fixed keys, and binding and
// repairing lists.
#include "settings/Bindings.h"

#include <string>

#include "platform/Platform.h"
#include "settings/KeySlot.h"
#include "util/String.h"

namespace {

using namespace platform;

// Turns keyboard keys and controller buttons into input slots. Each game key has one list of codes
// per kind of device; SlotForKey and SlotForButton find the game key whose list holds a code and
// take its slot from this table. Bind and RestoreMissing change the lists, Bind by moving a code
// away from its former holder, RestoreMissing by refilling empty lists from the defaults. This
// table and kDefaults are both indexed by game key, so their rows must stay in the same order.
const GameKeyInfo kInfo[kGameKeyCount] = {
    {"up", "Up", "Steers up; moves up in menus.", KeyUp},
    {"down", "Down", "Steers down; moves down in menus.", KeyDown},
    {"left", "Left", "Steers left; moves left in menus.", KeyLeft},
    {"right", "Right", "Steers right; moves right in menus.", KeyRight},
    {"start", "Start", "Chooses in menus; switches automatic fire on or off.", KeyStart},
    {"fire", "Fire", "Fires while held.", KeyC},
    {"bomb", "Bomb", "Drops a bomb; in the quit menu, quits the game.", KeyB},
    {"quit_menu", "Quit menu", "Opens the quit menu, which pauses, and closes it.", KeyA},
    {"weapon_1", "Weapon 1", "Switches straight to the triple laser.", KeyDigit0 + 1},
    {"weapon_2", "Weapon 2", "Switches straight to the beam.", KeyDigit0 + 2},
    {"weapon_3", "Weapon 3", "Switches straight to the sweep.", KeyDigit0 + 3},
    {"weapon_4", "Weapon 4", "Switches straight to the quad shot.", KeyDigit0 + 4},
    {"weapon_5", "Weapon 5", "Switches straight to the fan.", KeyDigit0 + 5},
    {"weapon_6", "Weapon 6", "Switches straight to the swarm.", KeyDigit0 + 6},
    {"weapon_7", "Weapon 7", "Switches straight to the missiles.", KeyDigit0 + 7},
    {"weapon_8", "Weapon 8", "Switches straight to the triple missiles.", KeyDigit0 + 8},
};

// Keys that are no game key of their own but still raise a slot, as long
// as no game key is bound to them.
struct FixedKey {
    uint32_t key;
    int slot;
};
// Keypad codes count up from keypad 1, so VkKeypad1 + 8 is keypad 9 and shares a slot with digit
// 9.
constexpr FixedKey kFixedKeys[] = {
    {VkSpace, KeyApp4},     // a bomb, also in the quit menu
    {VkDigit0, KeyDigit0},  // a bomb, also during the intro
    {VkKeypad0, KeyDigit0}, {VkDigit0 + 9, KeyDigit9}, {VkKeypad1 + 8, KeyDigit9}, {VkF8, KeyF8},
    {VkF9, KeyF9},
};

struct DefaultBinding {
    // Only the first keyCount entries are used; a 0 merely fills the place of a missing second
    // key.
    uint32_t keys[2];
    int keyCount;
    uint32_t button;  // PadButtonCount: none
};
// No key or button may appear in two rows: RestoreMissing depends on that to come to an end. The
// weapon rows have no button, so their controller lists are empty by default.
constexpr DefaultBinding kDefaults[kGameKeyCount] = {
    {{VkUp, VkW}, 2, PadUp},
    {{VkDown, VkS}, 2, PadDown},
    {{VkLeft, VkA}, 2, PadLeft},
    {{VkRight, VkD}, 2, PadRight},
    {{VkReturn, VkKeypadEnter}, 2, PadA},
    {{VkZ, VkLeftCtrl}, 2, PadX},
    {{VkX, 0}, 1, PadB},
    {{VkEscape, 0}, 1, PadStart},
    {{VkDigit0 + 1, VkKeypad1}, 2, PadButtonCount},
    {{VkDigit0 + 2, VkKeypad1 + 1}, 2, PadButtonCount},
    {{VkDigit0 + 3, VkKeypad1 + 2}, 2, PadButtonCount},
    {{VkDigit0 + 4, VkKeypad1 + 3}, 2, PadButtonCount},
    {{VkDigit0 + 5, VkKeypad1 + 4}, 2, PadButtonCount},
    {{VkDigit0 + 6, VkKeypad1 + 5}, 2, PadButtonCount},
    {{VkDigit0 + 7, VkKeypad1 + 6}, 2, PadButtonCount},
    {{VkDigit0 + 8, VkKeypad1 + 7}, 2, PadButtonCount},
};

BindingList DefaultList(int gameKey, BindingKind kind) {
    BindingList list;
    const DefaultBinding& d = kDefaults[gameKey];
    if (kind == BindKeyboard) {
        for (int i = 0; i < d.keyCount; ++i) {
            list.Add(d.keys[i]);
        }
    } else if (d.button != PadButtonCount) {
        list.Add(d.button);
    }
    return list;
}

}  // namespace

const GameKeyInfo& InfoOf(int gameKey) {
    // A number out of range gets row 0, so the reference returned is valid for any argument.
    return kInfo[gameKey >= 0 && gameKey < kGameKeyCount ? gameKey : 0];
}

bool BindingList::Contains(uint32_t code) const {
    for (int i = 0; i < count; ++i) {
        if (codes[i] == code) {
            return true;
        }
    }
    return false;
}

bool BindingList::Add(uint32_t code) {
    // A full list and a repeated code are both refused, so codes stay unique and in the order they
    // were added.
    if (count >= kMaxBindings || Contains(code)) {
        return false;
    }
    codes[count++] = code;
    return true;
}

void BindingList::Remove(uint32_t code) {
    // Closes the gap in place and keeps the order: removing 7 from 5, 7, 9 leaves 5, 9 and a
    // cleared third place. A code that is not in the list changes nothing.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (codes[i] != code) {
            codes[kept++] = codes[i];
        }
    }
    for (int i = kept; i < count; ++i) {
        codes[i] = 0;
    }
    count = kept;
}

bool BindingList::operator==(const BindingList& other) const {
    if (count != other.count) {
        return false;
    }
    // Order counts, so the same codes added in another order compare as different; places past
    // count are ignored.
    for (int i = 0; i < count; ++i) {
        if (codes[i] != other.codes[i]) {
            return false;
        }
    }
    return true;
}

Bindings Bindings::Defaults() {
    Bindings bindings;
    for (int key = 0; key < kGameKeyCount; ++key) {
        for (int kind = 0; kind < kBindingKindCount; ++kind) {
            bindings.lists[key][kind] = DefaultList(key, static_cast<BindingKind>(kind));
        }
    }
    return bindings;
}

// Should two game keys hold the same code, the one with the lower number wins.
int Bindings::GameKeyOf(BindingKind kind, uint32_t code) const {
    for (int key = 0; key < kGameKeyCount; ++key) {
        if (lists[key][kind].Contains(code)) {
            return key;
        }
    }
    return -1;
}

int Bindings::SlotForKey(uint32_t key) const {
    // Game keys are asked first, so a fixed key gives way once bound: with Space bound to Fire it
    // raises KeyC and no longer KeyApp4.
    const int gameKey = GameKeyOf(BindKeyboard, key);
    if (gameKey >= 0) {
        return kInfo[gameKey].slot;
    }
    for (const FixedKey& fixed : kFixedKeys) {
        if (fixed.key == key) {
            return fixed.slot;
        }
    }
    return -1;
}

int Bindings::SlotForButton(uint32_t button) const {
    const int gameKey = GameKeyOf(BindController, button);
    return gameKey >= 0 ? kInfo[gameKey].slot : -1;
}

// Makes the code the game key's only binding of this kind and returns the other game key that lost
// it, or -1 if none did. A holder left with nothing gets the old codes in exchange. From the
// defaults, binding X to Fire gives Bomb Z and Left Ctrl; binding the Up arrow to Fire leaves Up
// with W, so nothing is exchanged.
int Bindings::Bind(int gameKey, BindingKind kind, uint32_t code) {
    if (gameKey < 0 || gameKey >= kGameKeyCount) {
        return -1;
    }
    BindingList& list = lists[gameKey][kind];
    // A copy, because the list is emptied below while its old codes may still be needed for the
    // exchange.
    const BindingList previous = list;
    // Looked up before the list changes; afterwards the search could find the new binding itself
    // instead of the former holder.
    const int holder = GameKeyOf(kind, code);
    list = BindingList();
    list.Add(code);
    if (holder < 0 || holder == gameKey) {
        return -1;
    }
    BindingList& other = lists[holder][kind];
    other.Remove(code);
    if (other.count == 0) {
        for (int i = 0; i < previous.count; ++i) {
            // Skipped in case both lists held the code, which would otherwise go straight back to
            // the holder.
            if (previous.codes[i] != code) {
                other.Add(previous.codes[i]);
            }
        }
    }
    return holder;
}

bool Bindings::RestoreMissing(BindingKind kind) {
    bool changed = false;
    // Each pass settles at least one key for good (defaults never overlap),
    // so kGameKeyCount passes always suffice.
    for (int pass = 0; pass < kGameKeyCount; ++pass) {
        bool passChanged = false;
        for (int key = 0; key < kGameKeyCount; ++key) {
            BindingList& list = lists[key][kind];
            const BindingList defaults = DefaultList(key, kind);
            // Keys that still have a binding are left as they are, and those without defaults,
            // such as the weapons on a controller, may stay empty.
            if (list.count > 0 || defaults.count == 0) {
                continue;
            }
            for (int i = 0; i < defaults.count; ++i) {
                // Free defaults are preferred, so bindings the player chose elsewhere survive
                // where possible.
                if (GameKeyOf(kind, defaults.codes[i]) < 0) {
                    list.Add(defaults.codes[i]);
                }
            }
            if (list.count == 0) {
                const uint32_t code = defaults.codes[0];
                // Here all the defaults are held by other keys, so a holder is sure to be found.
                // Losing the code may empty that holder, which is then refilled later in this pass
                // or in the next. If Fire is empty, Bomb has Z and Quit menu has Left Ctrl, Fire
                // takes Z and Bomb then gets its own X.
                lists[GameKeyOf(kind, code)][kind].Remove(code);
                list.Add(code);
            }
            passChanged = true;
        }
        changed = changed || passChanged;
        // A pass that changes nothing proves that no list is left to refill; the result tells the
        // caller whether an earlier pass changed one.
        if (!passChanged) {
            return changed;
        }
    }
    // Not reached; should it ever be, the defaults are playable.
    for (int key = 0; key < kGameKeyCount; ++key) {
        lists[key][kind] = DefaultList(key, kind);
    }
    return true;
}

bool Bindings::operator==(const Bindings& other) const {
    for (int key = 0; key < kGameKeyCount; ++key) {
        for (int kind = 0; kind < kBindingKindCount; ++kind) {
            if (!(lists[key][kind] == other.lists[key][kind])) {
                return false;
            }
        }
    }
    return true;
}

String BindingLabel(BindingKind kind, uint32_t code) {
    if (kind == BindKeyboard) {
        const std::string name = platform::KeyName(code);
        return name.empty() ? String("an unnamed key") : String(name.c_str());
    }
    // Indexed by button number, so the labels must follow the order of the platform's button
    // constants.
    static const char* const kLabels[platform::PadButtonCount] = {
        "A",           "B",     "X",        "Y",        "Back",     "Guide",      "Start",
        "L3",          "R3",    "LB",       "RB",       "D-pad up", "D-pad down", "D-pad left",
        "D-pad right", "Share", "Paddle 1", "Paddle 2", "Paddle 3", "Paddle 4",   "Touchpad",
    };
    // PadButtonCount, which stands for no button, also falls outside the table and gives "?".
    return code < platform::PadButtonCount ? String(kLabels[code]) : String("?");
}

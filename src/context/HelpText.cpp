// The Help screen's text: the controls as they are bound, first, so that
// they are in view as the screen opens; then how the game is played.
#include <algorithm>
#include <string>
#include <vector>

#include "context/GameTexts.h"
#include "context/InputState.h"
#include "platform/Platform.h"

namespace {

using platform::VkDigit0;

// Builds the Help text by walking the bindings of each game key and joining their labels into
// sentences. Listed names every key of an action, First only the first one, and Steering merges
// the four directions into groups. HelpTextFor puts the pieces together in reading order:
// keyboard, controller, quit menu, then fixed prose about play and scoring. Nothing is kept
// between calls, so the text has to be built again after a binding changes.
std::string Label(BindingKind kind, uint32_t code) {
    return BindingLabel(kind, code).CStr();
}

// "A, B, C", or "none".
std::string Listed(const Bindings& bindings, int gameKey, BindingKind kind) {
    const BindingList& list = bindings.List(gameKey, kind);
    std::string text;
    for (int i = 0; i < list.count; ++i) {
        text += (i > 0 ? ", " : "") + Label(kind, list.codes[i]);
    }
    return list.count > 0 ? text : "none";
}

// `none` is the wording for an action without a key, chosen by the caller so that the sentence
// around it still reads well.
std::string First(const Bindings& bindings, int gameKey, BindingKind kind, const char* none) {
    const BindingList& list = bindings.List(gameKey, kind);
    return list.count > 0 ? Label(kind, list.codes[0]) : none;
}

// The four directions in groups: the n-th key of up, left, down and right
// together, named "arrows" / "d-pad, left stick" when they are those, else
// by their four names; then any key a direction has beyond the groups.
std::string Steering(const Bindings& bindings, BindingKind kind) {
    // The order in which a group is spelled out, so keys labelled W, A, S and D on up, left, down
    // and right read as "W A S D". kNames and the columns of `usual` follow the same order.
    static const int kOrder[4] = {GameKeyUp, GameKeyLeft, GameKeyDown, GameKeyRight};
    static const char* const kNames[4] = {"up", "left", "down", "right"};
    // The row is picked by the binding kind itself, keyboard first and controller second, so the
    // rows must keep the order of the BindingKind values.
    const uint32_t usual[2][4] = {
        {platform::VkUp, platform::VkLeft, platform::VkDown, platform::VkRight},
        {platform::PadUp, platform::PadLeft, platform::PadDown, platform::PadRight},
    };
    // Ends as the shortest of the four lists, which keeps codes[g] within each of them. With 2, 2,
    // 2 and 1 keys there is one group, and the second keys of up, left and down are listed singly
    // further on.
    int groups = BindingList::kMaxBindings;
    for (int d = 0; d < 4; ++d) {
        groups = std::min(groups, bindings.List(kOrder[d], kind).count);
    }
    std::vector<std::string> parts;
    for (int g = 0; g < groups; ++g) {
        bool isUsual = true;
        bool letters = true;
        std::string names;
        for (int d = 0; d < 4; ++d) {
            const uint32_t code = bindings.List(kOrder[d], kind).codes[g];
            // All four directions must match for the short name; with a single one changed, the
            // group is spelled out key by key.
            isUsual = isUsual && code == usual[kind][d];
            const std::string name = Label(kind, code);
            letters = letters && name.size() == 1;
            names += (d > 0 ? "/" : "") + name;
        }
        if (isUsual) {
            parts.push_back(kind == BindKeyboard ? "arrows" : "d-pad, left stick");
        } else {
            // Single-character labels read well with spaces between them. Longer labels keep the
            // slash, since they may hold spaces themselves.
            if (letters) {
                for (char& c : names) {
                    c = c == '/' ? ' ' : c;
                }
            }
            parts.push_back(names);
        }
    }
    for (int d = 0; d < 4; ++d) {
        // Starts at `groups`, because the earlier entries were named above. With one group and
        // three keys on up, the second and third each appear followed by "(up)".
        const BindingList& list = bindings.List(kOrder[d], kind);
        for (int i = groups; i < list.count; ++i) {
            parts.push_back(Label(kind, list.codes[i]) + " (" + kNames[d] + ")");
        }
    }
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        text += (i > 0 ? ", " : "") + parts[i];
    }
    return parts.empty() ? "none" : text;
}

}  // namespace

String HelpTextFor(const Bindings& bindings) {
    std::string text = "KEYBOARD\r\n";
    text += "Steer: " + Steering(bindings, BindKeyboard) + "\r\n";
    text += "Fire, held: " + Listed(bindings, GameKeyFire, BindKeyboard) + "\r\n";
    text += "Auto-fire: " + Listed(bindings, GameKeyStart, BindKeyboard) + "\r\n";
    // Space and 0 drop bombs too while no game key has them.
    std::string bomb = Listed(bindings, GameKeyBomb, BindKeyboard);
    if (bindings.SlotForKey(platform::VkSpace) == KeyApp4) {
        bomb += ", Space";
    }
    if (bindings.SlotForKey(VkDigit0) == KeyDigit0) {
        bomb += ", 0";
    }
    text += "Bomb: " + bomb + "\r\n";
    text += "Quit menu: " + Listed(bindings, GameKeyQuitMenu, BindKeyboard) + "\r\n";
    // Stays true only while weapon 1 has digit 1 as its first key, weapon 2 digit 2, and so on to
    // 8. One weapon on another key, or on none, brings the full list instead of "1 to 8".
    bool digits = true;
    std::string weapons;
    for (int i = 0; i < 8; ++i) {
        // Relies on the eight weapon keys having consecutive values from GameKeyWeapon1.
        const BindingList& list = bindings.List(GameKeyWeapon1 + i, BindKeyboard);
        digits =
            digits && list.count > 0 && list.codes[0] == VkDigit0 + 1 + static_cast<uint32_t>(i);
        // Collected in any case, since `digits` is settled only after the last weapon.
        weapons += (i > 0 ? ", " : "") + First(bindings, GameKeyWeapon1 + i, BindKeyboard, "none");
    }
    text += "Weapons: " + (digits ? std::string("1 to 8") : weapons) + "\r\n";

    text += "CONTROLLER\r\n";
    text += "Steer: " + Steering(bindings, BindController) + "\r\n";
    text += "Fire, held: " + Listed(bindings, GameKeyFire, BindController) +
            "; auto-fire: " + Listed(bindings, GameKeyStart, BindController) + "\r\n";
    text += "Bomb: " + Listed(bindings, GameKeyBomb, BindController) +
            "; quit menu: " + Listed(bindings, GameKeyQuitMenu, BindController) + "\r\n";
    std::string padWeapons;
    for (int i = 0; i < 8; ++i) {
        const BindingList& list = bindings.List(GameKeyWeapon1 + i, BindController);
        if (list.count > 0) {
            // The comma depends on what has been written so far, not on i, because weapons without
            // a button are skipped. With only weapons 2 and 5 bound, the list starts at "2: " and
            // has one comma before "5: ".
            padWeapons += std::string(padWeapons.empty() ? "" : ", ") + std::to_string(i + 1) +
                          ": " + Label(BindController, list.codes[0]);
        }
    }
    // With no weapon on the controller the whole line is left out.
    if (!padWeapons.empty()) {
        text += "Weapons " + padWeapons + "\r\n";
    }
    text +=
        "Mouse or touch: drag to steer; in menus tap an item, then tap it again to choose "
        "it.\r\n"
        "Options, Controls changes the keys and buttons.\r\n"
        "\r\n"
        "THE QUIT MENU\r\n";
    // Names the first key of each action to keep the sentence short; an unbound action falls back
    // to a plain word.
    text += "It pauses the game. " + First(bindings, GameKeyUp, BindKeyboard, "Up") + " and " +
            First(bindings, GameKeyDown, BindKeyboard, "Down") +
            " choose Resume or Quit Game, and " +
            First(bindings, GameKeyStart, BindKeyboard, "Start") + " takes the choice; " +
            First(bindings, GameKeyQuitMenu, BindKeyboard, "the quit menu key") + " resumes and " +
            First(bindings, GameKeyBomb, BindKeyboard, "the bomb key") +
            " quits at once. A game left there goes on from Play another time.\r\n"
            "\r\n"
            "WEAPONS\r\n"
            "The weapon keys switch straight to the triple laser, the beam, the sweep, the "
            "quad shot, the fan, the swarm, the missiles and the triple missiles.\r\n"
            "\r\n"
            "HOW TO PLAY\r\n"
            "Destroy the enemies to score, and keep clear of their shots: every hit costs "
            "energy, and a ship without energy is lost.\r\n"
            "Destroyed enemies sometimes leave an item behind. A weapon capsule changes every "
            "second and a half between the three lines of weapons, straight shots, missiles "
            "and lasers; catching one moves your gun up that line. The other items give "
            "energy, a bomb, more speed or an extra life, and every item scores.\r\n"
            "A bomb wipes out the enemies' shots and hurts every enemy on the screen.\r\n"
            "At the end of every stage its boss is waiting: defeat it to go on to the next "
            "stage.\r\n"
            "\r\n"
            "SCORING\r\n"
            "Arcade rules: every kill within two seconds of the last raises the chain, up to "
            "x8, and multiplies the kill's points; the chain is lost when the two seconds pass "
            "or your ship is hit. An enemy shot that passes close by without touching you "
            "grazes: it scores, once per shot.\r\n"
            "Classic rules (Options, Display and play) score every kill at its plain worth. "
            "Each rules keep a high-score table of their own.";
    return String(text.c_str());
}

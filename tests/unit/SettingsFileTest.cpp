// The settings file: what a good file sets, what each kind of bad line
// costs (that line, with one problem reported, and the default stays),
// damaged and truncated files, the bounds, and writing the file back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "settings/SettingsFile.h"

namespace {

using namespace platform;

// What any file must leave: values in range and every game key that has
// defaults bound on both kinds of device, no key or button twice.
void ExpectPlayable(const Settings& s, const std::string& what) {
    EXPECT_GE(s.musicVolume, 0) << what;
    EXPECT_LE(s.musicVolume, 100) << what;
    EXPECT_GE(s.effectsVolume, 0) << what;
    EXPECT_LE(s.effectsVolume, 100) << what;
    EXPECT_GE(s.windowScale, 0) << what;
    EXPECT_LE(s.windowScale, Settings::kMaxWindowScale) << what;
    const Bindings defaults = Bindings::Defaults();
    // Key codes and button codes are checked apart. The list of seen codes starts empty for each
    // kind of device, so equal numbers on a keyboard and a controller don't count as a clash.
    for (int kind = 0; kind < kBindingKindCount; ++kind) {
        const BindingKind k = static_cast<BindingKind>(kind);
        std::vector<uint32_t> seen;
        for (int key = 0; key < kGameKeyCount; ++key) {
            const BindingList& list = s.bindings.List(key, k);
            // A game key with no defaults on this device may stay empty, as the weapon keys do on
            // the controller.
            if (defaults.List(key, k).count > 0) {
                EXPECT_GT(list.count, 0) << what << ": " << InfoOf(key).fileName;
            }
            for (int i = 0; i < list.count; ++i) {
                // The codes seen so far include the earlier ones of this same list, so a code
                // repeated within one game key fails just like one shared by two.
                for (uint32_t other : seen) {
                    EXPECT_NE(other, list.codes[i]) << what << ": bound twice";
                }
                seen.push_back(list.codes[i]);
            }
        }
    }
}

// The settings start out as the defaults, so whatever the text doesn't set can be compared with a
// plain Settings. The problems are held as std::string so that the tests can search them.
struct Parsed {
    Settings settings;
    std::vector<std::string> problems;
};

// Text goes in by pointer and length, so zero bytes in the binary test don't cut it short.
Parsed Parse(const std::string& text) {
    Parsed parsed;
    std::vector<String> problems;
    ParseSettings(text.data(), text.size(), &parsed.settings, &problems);
    for (const String& p : problems) {
        parsed.problems.push_back(p.CStr());
    }
    return parsed;
}

// Builds an expected list to compare with ==. No caller passes more than four codes, the limit
// that the "too many names" case reports.
BindingList List(std::initializer_list<uint32_t> codes) {
    BindingList list;
    for (uint32_t code : codes) {
        list.Add(code);
    }
    return list;
}

// The lines differ in form: blanks around the equals sign or none, a trailing blank with CR LF,
// capitals in a value and in a section name. The truncation test cuts this same text at every
// length, so a line added here must also cost at most one problem wherever it is cut.
const char kGoodFile[] =
    "# a comment\n"
    "[sound]\n"
    "music_volume = 35\n"
    "  effects_volume=0  \r\n"
    "\n"
    "[display]\n"
    "fullscreen = Yes\n"
    "window_scale = 2\n"
    "[game]\n"
    "screen_shake = off\n"
    "hit_box = no\n"
    "stage_tally = no\n"
    "classic_scoring = yes\n"
    "[Keyboard]\n"
    "fire = Space, Right Ctrl\n"
    "quit_menu = q\n"
    "weapon_1 = Comma\n"
    "[controller]\n"
    "bomb = y, leftshoulder\n";

TEST(SettingsFile, AGoodFileSetsWhatItNames) {
    const Parsed p = Parse(kGoodFile);
    // The message after << is evaluated only when the check fails, so problems[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(p.problems.empty()) << p.problems[0];
    const Settings& s = p.settings;
    EXPECT_EQ(s.musicVolume, 35);
    EXPECT_EQ(s.effectsVolume, 0);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.windowScale, 2);
    EXPECT_FALSE(s.screenShake);
    EXPECT_FALSE(s.hitBox);
    EXPECT_FALSE(s.stageTally);
    EXPECT_TRUE(s.classicScoring);
    EXPECT_TRUE(s.scorePopups);  // not named: the default
    // A binding line replaces the whole default list instead of adding to it: Z and Left Ctrl no
    // longer fire.
    EXPECT_EQ(s.bindings.List(GameKeyFire, BindKeyboard), List({VkSpace, VkRightCtrl}));
    EXPECT_EQ(s.bindings.List(GameKeyQuitMenu, BindKeyboard), List({VkQ}));
    // Keys that type a character use that character's code. The file has to spell this one as a
    // word because a comma separates names.
    EXPECT_EQ(s.bindings.List(GameKeyWeapon1, BindKeyboard), List({','}));
    EXPECT_EQ(s.bindings.List(GameKeyBomb, BindController), List({PadY, PadLeftShoulder}));
    // What the file does not name keeps its default.
    EXPECT_EQ(s.bindings.List(GameKeyUp, BindKeyboard), List({VkUp, VkW}));
    EXPECT_EQ(s.bindings.List(GameKeyFire, BindController), List({PadX}));
    ExpectPlayable(s, "good file");
}

// Each bad line costs itself only: one problem, naming its line, and the
// default stays where the line would have set something.
TEST(SettingsFile, EachBadLineIsSkippedWithOneProblem) {
    const std::string longLine = "[sound]\n# " + std::string(250, 'x') + "\n";
    struct Case {
        const char* what;
        const char* text;
        const char* problemHas;
        int line;
    };
    // The checks after the loop pick cases by index (0, 2, 7, 8, 16, 18 and 19), so add new cases
    // at the end or renumber those checks.
    const Case cases[] = {
        {"unknown key", "[sound]\nloudness = 3\nmusic_volume = 50\n", "loudness", 2},
        {"bad number", "[sound]\nmusic_volume = loud\n", "loud", 2},
        {"out of range", "[sound]\nmusic_volume = 150\n", "0 to 100", 2},
        {"negative", "[sound]\nmusic_volume = -5\n", "-5", 2},
        {"number too long", "[sound]\nmusic_volume = 0050\n", "0050", 2},
        {"window scale out of range", "[display]\nwindow_scale = 9\n", "0 to 8", 2},
        {"bad switch", "[display]\nfullscreen = maybe\n", "yes or no", 2},
        {"second line", "[sound]\nmusic_volume = 50\nmusic_volume = 60\n", "second", 3},
        {"unknown section", "[extras]\nmusic_volume = 50\nx = 1\n", "[extras]", 1},
        {"broken section", "[sound\nmusic_volume = 50\n", "[sound", 1},
        {"no equals sign", "[sound]\nmusic_volume 50\n", "key = value", 2},
        {"before any section", "music_volume = 50\n", "before any", 1},
        {"key in the wrong section", "[display]\nmusic_volume = 50\n", "music_volume", 2},
        {"unknown game key", "[keyboard]\njump = Space\n", "jump", 2},
        {"unknown key name", "[keyboard]\nfire = Space, Hyperdrive\n", "Hyperdrive", 2},
        {"unknown button", "[controller]\nfire = x, trigger\n", "trigger", 2},
        {"duplicate binding", "[keyboard]\nfire = Space\nbomb = Space, X\n", "twice", 3},
        {"duplicate in one list", "[keyboard]\nfire = Z, z\n", "twice", 2},
        {"too many names", "[keyboard]\nfire = Z, Q, E, R, T\n", "more than 4", 2},
        {"nothing bound", "[keyboard]\nup =\n", "defaults stay", 2},
        {"only bad names", "[controller]\nup = nope\n", "defaults stay", 2},
        {"second binding line", "[keyboard]\nfire = Q\nfire = E\n", "second", 3},
        {"control character", "[sound]\nmusic_volume = 5\x01\n", "not text", 2},
        {"line too long", longLine.c_str(), "longer than", 2},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.text);
        // An ASSERT, because the next checks read problems[0]. Exactly one also means that the
        // lines inside a skipped section are not reported one by one: "[extras]" has two below it.
        ASSERT_EQ(p.problems.size(), 1u) << c.what;
        EXPECT_NE(p.problems[0].find(c.problemHas), std::string::npos)
            << c.what << ": " << p.problems[0];
        EXPECT_NE(p.problems[0].find("line " + std::to_string(c.line) + ":"), std::string::npos)
            << c.what << ": " << p.problems[0];
        ExpectPlayable(p.settings, c.what);
    }
    // The values around the bad lines.
    EXPECT_EQ(Parse(cases[0].text).settings.musicVolume, 50);
    EXPECT_EQ(Parse(cases[2].text).settings.musicVolume, 80) << "the default stays";
    EXPECT_EQ(Parse(cases[7].text).settings.musicVolume, 50) << "the first line counts";
    EXPECT_EQ(Parse(cases[8].text).settings.musicVolume, 80) << "a skipped section sets nothing";
    // Bindings are settled in file order: Fire named Space first, so Bomb loses Space from its
    // line but keeps X.
    const Settings dup = Parse(cases[16].text).settings;
    EXPECT_EQ(dup.bindings.List(GameKeyFire, BindKeyboard), List({VkSpace}));
    EXPECT_EQ(dup.bindings.List(GameKeyBomb, BindKeyboard), List({VkX}));
    // The first four names stay and only the fifth, T, is dropped. Letters give the same code in
    // either case, so E is 'e'.
    EXPECT_EQ(Parse(cases[18].text).settings.bindings.List(GameKeyFire, BindKeyboard),
              List({VkZ, VkQ, 'e', 'r'}));
    EXPECT_EQ(Parse(cases[19].text).settings.bindings.List(GameKeyUp, BindKeyboard),
              List({VkUp, VkW}));
}

// A file may take a game key's only keys for another; the game key gets
// them back, and the one that took them keeps what is left or its
// defaults, so that nothing is left unbound.
TEST(SettingsFile, AGameKeyLeftUnboundGetsItsDefaultsBack) {
    // The two game keys have no fixed roles: in the first case "key" is the one that takes and
    // "other" the one that loses, in the later two it is the reverse.
    struct Case {
        const char* what;
        const char* text;
        BindingKind kind;
        GameKey key;
        BindingList expected;
        GameKey other;
        BindingList otherExpected;
    };
    // In "all taken", Fire's line takes X, Bomb's only key. Bomb gets X back, which leaves Fire
    // empty, so Fire returns to Z and Left Ctrl. In the first case Start still has Keypad Enter,
    // so nothing needs to be given back.
    const Case cases[] = {
        {"one of two taken", "[keyboard]\nup = Return\n", BindKeyboard, GameKeyUp, List({VkReturn}),
         GameKeyStart, List({VkKeypadEnter})},
        {"all taken", "[keyboard]\nfire = X\n", BindKeyboard, GameKeyBomb, List({VkX}), GameKeyFire,
         List({VkZ, VkLeftCtrl})},
        {"button taken", "[controller]\nfire = start\n", BindController, GameKeyQuitMenu,
         List({PadStart}), GameKeyFire, List({PadX})},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.text);
        EXPECT_EQ(p.settings.bindings.List(c.key, c.kind), c.expected) << c.what;
        EXPECT_EQ(p.settings.bindings.List(c.other, c.kind), c.otherExpected) << c.what;
        EXPECT_LE(p.problems.size(), 1u) << c.what;
        ExpectPlayable(p.settings, c.what);
    }
}

TEST(SettingsFile, EveryTruncationOfAGoodFileReadsSafely) {
    const std::string full = kGoodFile;
    // Runs from the empty text to the whole file, both included.
    for (size_t n = 0; n <= full.size(); ++n) {
        // A cut line can still be valid: "music_volume = 3" sets 3 instead of 35. That is why only
        // the ranges and bindings are checked here, not the values.
        const Parsed p = Parse(full.substr(0, n));
        // Only the cut line can be wrong.
        EXPECT_LE(p.problems.size(), 1u) << n << ": " << p.problems[0];
        ExpectPlayable(p.settings, "cut at " + std::to_string(n));
    }
}

TEST(SettingsFile, BinaryAndHugeFilesCostAtMostTheirProblems) {
    std::string binary;
    uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        // A linear congruential generator with a fixed seed, so each run sees the same bytes.
        // Unsigned overflow wraps by definition, and the shift skips the low bits, which repeat
        // after short periods.
        seed = seed * 1103515245u + 12345u;
        binary.push_back(static_cast<char>(seed >> 16));
    }
    const Parsed noise = Parse(binary);
    // After kMaxProblems reports, one last entry stands for all the rest, hence the plus one.
    EXPECT_EQ(noise.problems.size(), static_cast<size_t>(kMaxProblems + 1));
    EXPECT_NE(noise.problems.back().find("not reported"), std::string::npos);
    EXPECT_TRUE(noise.settings == Settings()) << "nothing of the noise is taken";

    // Past the size limit nothing is read, even a good line.
    std::string huge = "[sound]\n";
    // Stops at or just past the limit, so the good line added next is sure to take the text over
    // it.
    while (huge.size() < static_cast<size_t>(kMaxFileSize)) {
        huge += "# padding\n";
    }
    huge += "music_volume = 1\n";
    const Parsed big = Parse(huge);
    ASSERT_EQ(big.problems.size(), 1u);
    EXPECT_NE(big.problems[0].find("longer than"), std::string::npos);
    EXPECT_EQ(big.settings.musicVolume, 80);
    EXPECT_TRUE(Parse(std::string()).settings == Settings());
}

TEST(SettingsFile, WhatIsWrittenReadsBackTheSame) {
    Settings s;
    s.musicVolume = 0;
    s.effectsVolume = 55;
    s.fullscreen = true;
    s.windowScale = 3;
    s.hitBox = false;
    s.scorePopups = false;
    s.hudDetails = false;
    s.classicScoring = true;
    s.bindings.Bind(GameKeyFire, BindKeyboard, VkSpace);
    s.bindings.Bind(GameKeyBomb, BindKeyboard, ',');
    s.bindings.List(GameKeyStart, BindKeyboard).Add(VkKeypad1 + 4);  // taken from weapon 5
    // Adding to a list directly doesn't take the code from its owner as Bind does. Without this
    // removal the key would be bound twice and the file would not read back the same.
    s.bindings.List(GameKey(GameKeyWeapon1 + 4), BindKeyboard).Remove(VkKeypad1 + 4);
    s.bindings.Bind(GameKeyQuitMenu, BindController, PadBack);
    // A button for a weapon key that has none by default, so the round trip also covers a list
    // that is normally empty.
    s.bindings.List(GameKey(GameKeyWeapon1 + 2), BindController).Add(PadY);
    const String text = FormatSettings(s);
    const Parsed p = Parse(text.CStr());
    EXPECT_TRUE(p.problems.empty()) << p.problems[0];
    EXPECT_TRUE(p.settings == s) << text.CStr();
    // The code ',' must be written by name, since a bare comma would read back as a separator.
    EXPECT_NE(std::string(text.CStr()).find("bomb = Comma\n"), std::string::npos);
    // An empty list is written as a line with no value, and it reads back without a problem,
    // unlike "up =" in the bad lines above.
    EXPECT_NE(std::string(text.CStr()).find("weapon_1 =\n"), std::string::npos)
        << "no buttons for weapons by default";
    // The defaults read back as defaults, with nothing to report.
    const Parsed d = Parse(FormatSettings(Settings()).CStr());
    EXPECT_TRUE(d.problems.empty());
    EXPECT_TRUE(d.settings == Settings());
}

// Bind leaves the game key with just the new code and returns the game key that lost it, or -1 if
// none did. The steps share one Bindings object, so each starts from what the last one left.
TEST(SettingsBindings, BindingTakesTheCodeAndSwapsWhenTheLoserHasNoneLeft) {
    Bindings b = Bindings::Defaults();
    // Space is a fixed key, no game key's: nobody loses it.
    EXPECT_EQ(b.Bind(GameKeyFire, BindKeyboard, VkSpace), -1);
    EXPECT_EQ(b.List(GameKeyFire, BindKeyboard), List({VkSpace}));
    // X was Bomb's only key: Bomb takes Fire's previous one.
    EXPECT_EQ(b.Bind(GameKeyFire, BindKeyboard, VkX), GameKeyBomb);
    EXPECT_EQ(b.List(GameKeyFire, BindKeyboard), List({VkX}));
    EXPECT_EQ(b.List(GameKeyBomb, BindKeyboard), List({VkSpace}));
    // W was one of Up's two: Up keeps the arrow.
    EXPECT_EQ(b.Bind(GameKeyDown, BindKeyboard, VkW), GameKeyUp);
    EXPECT_EQ(b.List(GameKeyUp, BindKeyboard), List({VkUp}));
    // Down's former keys are dropped, not handed to Up: a swap happens only when the loser would
    // be left empty.
    EXPECT_EQ(b.List(GameKeyDown, BindKeyboard), List({VkW}));
    // Binding what a key already has leaves it alone with that one code.
    EXPECT_EQ(b.Bind(GameKeyDown, BindKeyboard, VkW), -1);
    EXPECT_EQ(b.Bind(GameKeyStart, BindController, PadY), -1);
    EXPECT_EQ(b.List(GameKeyStart, BindController), List({PadY}));
    // None of the binds above used this button, and the lookup answers -1 for a button without a
    // game key.
    EXPECT_EQ(b.SlotForButton(PadA), -1);
}

}  // namespace

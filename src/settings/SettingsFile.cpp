// Reading and writing the settings file: the bounded line reader, the
// values of each section, the binding lists, and the text written back.
#include "settings/SettingsFile.h"

#include <string>

#include "platform/Platform.h"
#include "util/Log.h"
#include "util/Stream.h"
#include "util/System.h"

namespace {

// The comma key cannot be written as itself in a list of names.
constexpr const char* kCommaName = "Comma";

// The section the parser is in. SectionNone and SectionUnknown both lead to skipped lines, but
// each key line under SectionNone is reported, while those under SectionUnknown pass silently
// because the heading was reported already.
enum Section : int {
    SectionNone,
    SectionSound,
    SectionDisplay,
    SectionGame,
    SectionKeyboard,
    SectionController,
    SectionUnknown,
};

// The plain settings, each set by one line of its section.
enum ValueKey : int {
    ValueMusicVolume,
    ValueEffectsVolume,
    ValueFullscreen,
    ValueWindowScale,
    ValueScreenShake,
    ValueHitBox,
    ValueScorePopups,
    ValueStageTally,
    ValueHudDetails,
    ValueClassicScoring,
    kValueCount,
};
// A name counts only together with its section, so "hit_box" under [sound] is an unknown setting.
struct ValueInfo {
    Section section;
    const char* name;
};
// Indexed by ValueKey: ValueLine takes the index of the matching entry as the case of its switch,
// so the entries must stay in the order of that enum.
constexpr ValueInfo kValues[kValueCount] = {
    {SectionSound, "music_volume"}, {SectionSound, "effects_volume"},
    {SectionDisplay, "fullscreen"}, {SectionDisplay, "window_scale"},
    {SectionGame, "screen_shake"},  {SectionGame, "hit_box"},
    {SectionGame, "score_popups"},  {SectionGame, "stage_tally"},
    {SectionGame, "hud_details"},   {SectionGame, "classic_scoring"},
};

// Line ends are not counted as space: Run splits at '\n' and Line drops the '\r' before anything
// is trimmed.
bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// ASCII letters without regard to case.
bool Same(const std::string& a, const char* b) {
    // The loop stops at the end of the shorter text, so the last test has to see both at their
    // end. "sound" against "sounds" stops at i = 5, where b still has an 's', and fails.
    size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return i == a.size() && b[i] == '\0';
}

std::string Trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    // For a text of nothing but blanks, begin runs up to end, the second loop does not start, and
    // the result is empty.
    while (begin < end && IsSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && IsSpace(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// A whole number of at most three digits no greater than max.
bool ParseNumber(const std::string& text, int max, int* value) {
    // Three digits keep n at 999 or below, so it cannot overflow. The digit test below also turns
    // away signs, so "-1" and "+5" fail while "080" reads as 80.
    if (text.empty() || text.size() > 3) {
        return false;
    }
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        n = n * 10 + (c - '0');
    }
    // The target is written only after this test; on each failure it keeps the value it had, which
    // is how a default survives a bad line.
    if (n > max) {
        return false;
    }
    *value = n;
    return true;
}

// Takes four spellings each way, in upper or lower case; FormatSettings writes only "yes" and
// "no". Another word leaves the target untouched.
bool ParseSwitch(const std::string& text, bool* value) {
    for (const char* yes : {"yes", "on", "true", "1"}) {
        if (Same(text, yes)) {
            *value = true;
            return true;
        }
    }
    for (const char* no : {"no", "off", "false", "0"}) {
        if (Same(text, no)) {
            *value = false;
            return true;
        }
    }
    return false;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Turns a name from the file into a code for BindingLine, where 0 stands for an unknown name.
// Buttons are counted from 1 here, so the result must pass through StoredCode before it goes into
// a list.
uint32_t CodeFromName(BindingKind kind, const std::string& name) {
    if (kind == BindKeyboard) {
        if (Same(name, kCommaName)) {
            return ',';
        }
        return platform::KeyFromName(name);
    }
    const uint32_t button = platform::ButtonFromName(name);
    // PadButtonCount is the answer for an unknown name and becomes 0; button 0 becomes 1 and so
    // stays apart from it.
    return button == platform::PadButtonCount ? 0 : button + 1;
}

// Codes of buttons are stored as they are; the parser counts them from 1
// while it reads so that 0 can mean none.
uint32_t StoredCode(BindingKind kind, uint32_t code) {
    // Button code 1 becomes 0 again. A code of 0 would wrap around to a huge number, so callers
    // must sort out unknown names first.
    return kind == BindKeyboard ? code : code - 1;
}

// The reverse of CodeFromName, but it takes stored codes. The comma goes out as "Comma", since a
// bare comma would split the list when the file is read back.
std::string NameOf(BindingKind kind, uint32_t code) {
    if (kind == BindKeyboard) {
        return code == ',' ? kCommaName : platform::KeyName(code);
    }
    return platform::ButtonName(code);
}

// Reads one text from top to bottom. Plain values go into the target as soon as their line is
// read; bindings gather in fromFile and reach the target only in Resolve, because a later line can
// still claim a key or button. The flags and counters are not reset, so each text needs a parser
// of its own.
class Parser {
public:
    Parser(Settings* target, std::vector<String>* problemList)
        : settings(target), problems(problemList) {}

    void Run(const char* text, size_t size) {
        size_t end = size;
        if (size > static_cast<size_t>(kMaxFileSize)) {
            lineNumber = 0;
            Problem("the file is longer than " + std::to_string(kMaxFileSize) +
                    " bytes; what follows is skipped");
            // The line cut at the limit is not read.
            end = static_cast<size_t>(kMaxFileSize);
            // Backs up to just after the last line end within the limit. If byte 16383 is '\n',
            // nothing more is dropped; if there is no line end at all, end reaches 0 and no line
            // is read.
            while (end > 0 && text[end - 1] != '\n') {
                --end;
            }
        }
        size_t start = 0;
        lineNumber = 0;
        while (start < end) {
            size_t stop = start;
            // The last line needs no '\n': stop then halts at end, the line is read, and start
            // moves past end, which finishes the loop.
            while (stop < end && text[stop] != '\n') {
                ++stop;
            }
            // Blank lines and comments count too, so the number in a message matches the one an
            // editor shows.
            ++lineNumber;
            Line(text + start, stop - start);
            start = stop + 1;
        }
        // Runs after the last line, when all claims on keys and buttons are known. The two kinds
        // share no codes and are settled separately.
        Resolve(BindKeyboard, "keyboard");
        Resolve(BindController, "controller");
    }

private:
    // Adds a message with its line number, or without one while lineNumber is 0, which marks
    // problems of the file as a whole.
    void Problem(const std::string& message) {
        if (problems != nullptr) {
            if (problemCount < kMaxProblems) {
                const std::string where = lineNumber > 0
                                              ? "Settings line " + std::to_string(lineNumber) + ": "
                                              : "Settings: ";
                problems->push_back(String((where + message).c_str()));
            } else if (problemCount == kMaxProblems) {
                problems->push_back("Settings: further problems are not reported");
            }
        }
        // Counts unreported problems as well. Problems 1 to 24 get their own message, the 25th
        // adds the closing one, and later ones add nothing because the count has moved past
        // kMaxProblems.
        ++problemCount;
    }

    void Line(const char* bytes, size_t length) {
        // Files with Windows line ends leave a '\r' here. It has to go before the checks below,
        // which would otherwise count it in the length and refuse it as a control character.
        if (length > 0 && bytes[length - 1] == '\r') {
            --length;
        }
        if (length > static_cast<size_t>(kMaxLineLength)) {
            Problem("longer than " + std::to_string(kMaxLineLength) + " characters; skipped");
            return;
        }
        std::string raw(bytes, length);
        for (char c : raw) {
            // The cast matters where char is signed: bytes of 0x80 and up, as in UTF-8 text, would
            // be negative there and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
                Problem("not text; skipped");
                return;
            }
        }
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') {
            return;
        }
        if (line[0] == '[') {
            SectionLine(line);
            return;
        }
        if (section == SectionUnknown) {
            return;  // said once, at the section's name
        }
        // Only the first '=' splits the line, so "fire = =" gives the key "fire" and the value
        // "=".
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            Problem(Quoted(line) + " is not a \"key = value\" line; skipped");
            return;
        }
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Trim(line.substr(equals + 1));
        if (section == SectionNone) {
            Problem(Quoted(key) + " comes before any [section]; skipped");
            return;
        }
        if (section == SectionKeyboard || section == SectionController) {
            BindingLine(section == SectionKeyboard ? BindKeyboard : BindController, key, value);
            return;
        }
        ValueLine(key, value);
    }

    void SectionLine(const std::string& line) {
        // A lone "[" ends here, since its last character is '[' itself. So the line has at least
        // two characters below, and size() - 2 cannot wrap. Text after the bracket, even a
        // comment, also fails this test.
        if (line.back() != ']') {
            Problem(Quoted(line) + " is not a [section] line; the lines after it are skipped");
            // Leaving the earlier section in force would apply the lines that follow to the wrong
            // one.
            section = SectionUnknown;
            return;
        }
        const std::string name = Trim(line.substr(1, line.size() - 2));
        static const struct {
            const char* name;
            Section section;
        } kSections[] = {
            {"sound", SectionSound},       {"display", SectionDisplay},       {"game", SectionGame},
            {"keyboard", SectionKeyboard}, {"controller", SectionController},
        };
        for (const auto& known : kSections) {
            if (Same(name, known.name)) {
                section = known.section;
                return;
            }
        }
        Problem("unknown section [" + name + "]; its lines are skipped");
        section = SectionUnknown;
    }

    // Sets one plain value of the current section. The Parse functions write straight into the
    // settings and leave them alone on failure.
    void ValueLine(const std::string& key, const std::string& value) {
        int which = -1;
        for (int i = 0; i < kValueCount; ++i) {
            if (kValues[i].section == section && Same(key, kValues[i].name)) {
                which = i;
            }
        }
        if (which < 0) {
            Problem("unknown setting " + Quoted(key) + "; skipped");
            return;
        }
        if (valueSeen[which]) {
            Problem("a second line for " + Quoted(key) + "; skipped");
            return;
        }
        // Marked before the value is parsed, so a first line with a bad value still uses up the
        // setting: after "music_volume = loud", a later "music_volume = 50" is skipped as a second
        // line.
        valueSeen[which] = true;
        bool good = false;
        switch (which) {
            case ValueMusicVolume:
                good = ParseNumber(value, Settings::kMaxVolume, &settings->musicVolume);
                break;
            case ValueEffectsVolume:
                good = ParseNumber(value, Settings::kMaxVolume, &settings->effectsVolume);
                break;
            case ValueWindowScale:
                good = ParseNumber(value, Settings::kMaxWindowScale, &settings->windowScale);
                break;
            case ValueFullscreen:
                good = ParseSwitch(value, &settings->fullscreen);
                break;
            case ValueScreenShake:
                good = ParseSwitch(value, &settings->screenShake);
                break;
            case ValueHitBox:
                good = ParseSwitch(value, &settings->hitBox);
                break;
            case ValueScorePopups:
                good = ParseSwitch(value, &settings->scorePopups);
                break;
            case ValueStageTally:
                good = ParseSwitch(value, &settings->stageTally);
                break;
            case ValueHudDetails:
                good = ParseSwitch(value, &settings->hudDetails);
                break;
            case ValueClassicScoring:
                good = ParseSwitch(value, &settings->classicScoring);
                break;
            default:
                break;
        }
        if (!good) {
            // Sorts the settings into numbers and switches only for the wording of the message. A
            // new numeric setting must be added here as well as to the switch above, and max needs
            // its limit.
            const bool number = which == ValueMusicVolume || which == ValueEffectsVolume ||
                                which == ValueWindowScale;
            const int max =
                which == ValueWindowScale ? Settings::kMaxWindowScale : Settings::kMaxVolume;
            Problem(Quoted(value) + " is no value for " + key + " (" +
                    (number ? "0 to " + std::to_string(max) : std::string("yes or no")) +
                    "); the default stays");
        }
    }

    // Reads one game key's list of names into fromFile. Good names on the line are kept even when
    // others are wrong, and the whole line yields at most one problem.
    void BindingLine(BindingKind kind, const std::string& key, const std::string& value) {
        int gameKey = -1;
        for (int i = 0; i < kGameKeyCount; ++i) {
            if (Same(key, InfoOf(i).fileName)) {
                gameKey = i;
            }
        }
        if (gameKey < 0) {
            Problem("unknown game key " + Quoted(key) + "; skipped");
            return;
        }
        if (given[gameKey][kind]) {
            Problem("a second line for " + Quoted(key) + "; skipped");
            return;
        }
        // Resolve reads this flag to decide whether the file's list replaces the present one. It
        // is taken back below if the line binds nothing where a default exists.
        given[gameKey][kind] = true;
        BindingList& list = fromFile.List(gameKey, kind);
        list = BindingList();
        std::string first;  // the first thing wrong on the line
        int more = 0;
        // Keeps the first complaint and counts the rest, so three bad names end as the first one's
        // text followed by "(and 2 more)".
        auto wrong = [&](const std::string& what) {
            if (first.empty()) {
                first = what;
            } else {
                ++more;
            }
        };
        size_t start = 0;
        // For "A, B", of size 4, the first pass takes "A" and sets start to 2; the second finds no
        // comma, takes "B" and sets start to 5, which ends the loop. An empty value gets one pass
        // with an empty name.
        while (start <= value.size()) {
            size_t comma = value.find(',', start);
            if (comma == std::string::npos) {
                comma = value.size();
            }
            const std::string name = Trim(value.substr(start, comma - start));
            start = comma + 1;
            // Stray commas, as in "A,,B" or "A,", are passed over without a problem.
            if (name.empty()) {
                continue;
            }
            const uint32_t code = CodeFromName(kind, name);
            // Tested first because StoredCode, used in the next test, must not be given 0.
            if (code == 0) {
                wrong(std::string(kind == BindKeyboard ? "no key" : "no button") + " is called " +
                      Quoted(name));
            } else if (list.Contains(StoredCode(kind, code)) ||
                       fromFile.GameKeyOf(kind, StoredCode(kind, code)) >= 0) {
                wrong(Quoted(name) + " is bound twice");
            } else if (list.count >= BindingList::kMaxBindings) {
                wrong("more than " + std::to_string(BindingList::kMaxBindings) + " names");
            } else {
                list.Add(StoredCode(kind, code));
            }
        }
        // An empty list is accepted for a game key that has no defaults of this kind; where
        // defaults exist, it counts as a mistake.
        const bool unbound = list.count == 0 && Bindings::Defaults().List(gameKey, kind).count > 0;
        if (first.empty() && !unbound) {
            return;
        }
        std::string message = key + ": ";
        if (!first.empty()) {
            message +=
                first + (more > 0 ? " (and " + std::to_string(more) + " more)" : "") + "; skipped";
        } else {
            message += "nothing bound";
        }
        if (unbound) {
            // Makes Resolve treat the game key as one the file does not name. A later line for the
            // same key is then read rather than skipped as a second one.
            given[gameKey][kind] = false;
            message += "; the defaults stay";
        }
        Problem(message);
    }

    // The file's lists replace those they name; a key or button the file
    // gives to one game key leaves the others, and a game key left with
    // nothing gets its defaults back.
    void Resolve(BindingKind kind, const char* device) {
        bool any = false;
        Bindings& result = settings->bindings;
        for (int key = 0; key < kGameKeyCount; ++key) {
            any = any || given[key][kind];
        }
        // Without a usable line for this device, the bindings stay exactly as they were, and
        // RestoreMissing is not run.
        if (!any) {
            return;
        }
        for (int key = 0; key < kGameKeyCount; ++key) {
            if (given[key][kind]) {
                result.List(key, kind) = fromFile.List(key, kind);
            }
        }
        // Game keys the file does not name keep their lists, less the codes it gives to others. If
        // the file binds a key to fire that bomb has by default, bomb loses it here.
        for (int key = 0; key < kGameKeyCount; ++key) {
            if (given[key][kind]) {
                continue;
            }
            BindingList& list = result.List(key, kind);
            // Remove changes the list, so the loop walks a copy; otherwise it could step over a
            // code.
            const BindingList before = list;
            for (int i = 0; i < before.count; ++i) {
                if (fromFile.GameKeyOf(kind, before.codes[i]) >= 0) {
                    list.Remove(before.codes[i]);
                }
            }
        }
        // Must follow the removals, which can leave a game key with nothing. It may take codes
        // back from a list the file gave, which the comparison below then reports.
        result.RestoreMissing(kind);
        // The messages below concern the outcome of the whole file, so they carry no line number.
        lineNumber = 0;
        for (int key = 0; key < kGameKeyCount; ++key) {
            if (given[key][kind] && !(result.List(key, kind) == fromFile.List(key, kind))) {
                Problem(std::string("[") + device + "] " + InfoOf(key).fileName +
                        ": changed so that every game key stays bound");
            }
        }
    }

    // Not owned. Whatever it holds at the start stands in for the defaults, since only what the
    // text sets is overwritten.
    Settings* settings;
    std::vector<String>* problems;
    int problemCount = 0;
    int lineNumber = 0;
    // Changed by SectionLine only, and in force until the next heading.
    Section section = SectionNone;
    bool valueSeen[kValueCount] = {};
    bool given[kGameKeyCount][kBindingKindCount] = {};
    // Starts with empty lists, not with Bindings::Defaults(), so that GameKeyOf finds only codes
    // the file itself has bound.
    Bindings fromFile;
};

// Writes one line for each game key under a heading the caller has already written. A game key
// without bindings still gets its line, with nothing after the '='.
void AppendList(std::string* text, const Settings& settings, BindingKind kind) {
    for (int key = 0; key < kGameKeyCount; ++key) {
        const BindingList& list = settings.bindings.List(key, kind);
        *text += InfoOf(key).fileName;
        *text += " =";
        // Tracks whether a name has been written yet. Testing i == 0 would put a comma in front
        // when the first code has no name.
        bool first = true;
        for (int i = 0; i < list.count; ++i) {
            const std::string name = NameOf(kind, list.codes[i]);
            if (name.empty()) {
                continue;  // a key without a name cannot be written
            }
            *text += first ? " " : ", ";
            *text += name;
            first = false;
        }
        *text += "\n";
    }
}

}  // namespace

String SettingsPath() {
    return GetAppDir() + "Data\\settings.ini";
}

// Null text is read as an empty file and changes nothing. A null settings pointer returns before
// any problem is reported.
void ParseSettings(const char* text, size_t size, Settings* settings,
                   std::vector<String>* problems) {
    if (settings == nullptr) {
        return;
    }
    Parser parser(settings, problems);
    parser.Run(text != nullptr ? text : "", text != nullptr ? size : 0);
}

// Names and sections here must match kValues, kSections and the fileName of each game key, or the
// file would not read back. The limits in the comment lines (100, 8 and 4) are typed out, so a
// changed constant needs its text changed too.
String FormatSettings(const Settings& settings) {
    auto yesNo = [](bool on) { return on ? "yes" : "no"; };
    std::string text =
        "# Zarnoth's settings. The game writes this file whenever a setting is\n"
        "# changed in its Options; it may also be edited while the game is not\n"
        "# running. Lines are \"key = value\" in [sections]; a line starting with\n"
        "# \"#\" is a comment. What the game cannot use is skipped with a line in\n"
        "# the day's log, and the default stays.\n"
        "\n"
        "[sound]\n"
        "# 0 (silent) to 100\n"
        "music_volume = " +
        std::to_string(settings.musicVolume) +
        "\n"
        "effects_volume = " +
        std::to_string(settings.effectsVolume) +
        "\n"
        "\n"
        "[display]\n"
        "# yes or no\n"
        "fullscreen = " +
        yesNo(settings.fullscreen) +
        "\n"
        "# The window's size as a multiple of 240 x 320, 1 to 8; 0 is the\n"
        "# largest that fits the desktop.\n"
        "window_scale = " +
        std::to_string(settings.windowScale) +
        "\n"
        "\n"
        "[game]\n"
        "# yes or no. hit_box shows the ship's hit box as a dot while the fire\n"
        "# key is held; hud_details the boss's health bar, the weapon and its\n"
        "# level, the scoring rules and the chain.\n"
        "screen_shake = " +
        yesNo(settings.screenShake) +
        "\n"
        "hit_box = " +
        yesNo(settings.hitBox) +
        "\n"
        "score_popups = " +
        yesNo(settings.scorePopups) +
        "\n"
        "stage_tally = " +
        yesNo(settings.stageTally) +
        "\n"
        "hud_details = " +
        yesNo(settings.hudDetails) +
        "\n"
        "# The original scoring, without the chain multiplier and grazing; its\n"
        "# scores have a table of their own. A game keeps the rules it was\n"
        "# started with.\n"
        "classic_scoring = " +
        yesNo(settings.classicScoring) +
        "\n"
        "\n"
        "[keyboard]\n"
        "# Each game key's keys by name (\"Return\", \"Left Ctrl\", \"W\", \"Keypad 1\",\n"
        "# \"Comma\" for the comma key), separated by commas, at most 4. A key\n"
        "# is bound to one game key only.\n";
    // Comes straight after the [keyboard] heading, as the section decides which device the same
    // game key names refer to.
    AppendList(&text, settings, BindKeyboard);
    text +=
        "\n"
        "[controller]\n"
        "# Buttons by name: a, b, x, y, back, guide, start, leftstick,\n"
        "# rightstick, leftshoulder, rightshoulder, dpup, dpdown, dpleft,\n"
        "# dpright, misc1, paddle1 to paddle4, touchpad. The left stick works\n"
        "# as the d-pad.\n";
    AppendList(&text, settings, BindController);
    return String(text.c_str());
}

bool LoadSettings(const String& path, Settings* settings) {
    FileInStream in(path);
    if (!in.IsOpen()) {
        return false;
    }
    // One byte more than is read shows that the file is longer.
    std::vector<char> bytes(static_cast<size_t>(kMaxFileSize) + 1);
    int size = 0;
    // A read may return fewer bytes than asked for, so it repeats until the buffer is full or
    // nothing more comes. A file over the limit fills all 16385 bytes, and that size makes Run
    // report it.
    while (size < static_cast<int>(bytes.size())) {
        const int got = in.Read(bytes.data() + size, static_cast<int>(bytes.size()) - size);
        if (got <= 0) {
            break;
        }
        size += got;
    }
    std::vector<String> problems;
    ParseSettings(bytes.data(), static_cast<size_t>(size), settings, &problems);
    // The parser only collects messages; they are logged here, where the path is known.
    for (const String& problem : problems) {
        WriteLog(problem + ":" + path);
    }
    return true;
}

bool SaveSettings(const String& path, const Settings& settings) {
    const String text = FormatSettings(settings);
    FileOutStream out;
    // A write that stores only part of the text counts as a failure too.
    bool written = out.Open(path) && out.Write(text.CStr(), text.Length()) == text.Length();
    // Close stands first so that it runs even after a failed open or write; the other way round,
    // && would skip it. A failure to close also makes the save fail.
    written = out.Close() && written;
    if (!written) {
        WriteLog("Cannot write the settings:" + path);
    }
    return written;
}

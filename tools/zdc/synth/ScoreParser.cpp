// Parsing of score and patch text: blocks (patch, pattern, track) and
// directives line by line, read through the compilers' line cursor; track
// bodies are expanded (patterns, repeats) and laid out on the tick grid
// once the whole file is read, so the order of blocks and directives within
// a file does not matter.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "synth/Score.h"
#include "text/SourceFile.h"
#include "text/TokenCursor.h"

namespace {

// Turns score text into a Score in two phases that share one Parser. ParseText reads the text line
// by line: patches and settings go straight into the Score, while pattern bodies and tracks are
// kept as loose words. Finish then resolves what depends on the whole text: bar and echo lengths,
// patch names to indices, and the notes of each track, which LayOut places after Expand has
// flattened the body. Finish may run only after ParseText has succeeded. The first failure fills
// the shared error string and returns false through each caller, leaving the Score half filled.
struct Word {
    std::string text;
    std::string where;
};

// The line parsers read words[0] without looking at the size, so a Line handed to them must hold
// at least one word.
struct Line {
    std::vector<std::string> words;
    std::string where;
};

// A body token after expansion, with the transposition of the patterns it
// came through.
struct BodyToken {
    std::string text;
    std::string where;
    // The track's transpose plus each ^N on the way here: a track with transpose=2 that plays
    // @riff^12 gives its tokens 14.
    double transpose = 0.0;
};

// A track whose head line has been read but whose patch name and body wait for Finish, since both
// may refer to blocks further down the text.
struct PendingTrack {
    Track track;
    std::string patchName;
    double transpose = 0.0;
    // The pitch played by the word "x", set by pitch=NOTE on the track line. Transposition is
    // still added to it.
    double hitPitch = 60.0;
    std::vector<Word> body;
};

// Each of the three counts from 0 on its own. The limit is also what stops a cycle, since none of
// the recursions remembers where it has been.
constexpr int kMaxDepth = 16;           // nesting of uses, patterns and layers
// Bar lines, brackets and velocity words count too, not just notes.
constexpr size_t kMaxTokens = 1000000;  // words of one track after expansion

// The result is false in every case, so a caller can report and give up in one return statement. A
// second call replaces the message of the first, which some directives use to give a more helpful
// text.
bool Fail(std::string* error, const std::string& where, const std::string& message) {
    *error = where + ": " + message;
    return false;
}

// Accepts text that strtod consumes to its last character and that gives a finite value, so "4x",
// "inf" and "nan" are refused. *value is left alone on failure, which lets callers preload a
// default.
bool ToNumber(const std::string& text, double* value) {
    // On empty text strtod stops at the start, which is also the end, so the check below would
    // take it for a valid 0.
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) {
        return false;
    }
    *value = v;
    return true;
}

// Goes by value, not by spelling: "4.0" and "1e3" pass as whole numbers. Callers that want plain
// digits check the characters themselves. The limit of 1e9 keeps the conversion from double well
// inside the range of int64_t.
bool ToInteger(const std::string& text, int64_t* value) {
    double v = 0.0;
    if (!ToNumber(text, &v) || v != std::floor(v) || std::fabs(v) > 1e9) {
        return false;
    }
    *value = static_cast<int64_t>(v);
    return true;
}

// The next line of the file that has words.
bool NextLine(LineCursor* source, Line* line) {
    SourceLine next;
    if (!source->NextLine(&next)) {
        return false;
    }
    line->words = std::move(next.words);
    line->where = source->Where(next.line);
    return true;
}

// Splits brackets and parentheses off the words of a body: "[c4" is "[" and
// "c4"; "g4]:2" is "g4" and "]:2"; "e4)*4)*2" is "e4", ")*4" and ")*2".
void AddBodyWords(const Line& line, std::vector<Word>* body) {
    // A copy, because the loops below eat the word from the front.
    for (std::string w : line.words) {
        while (!w.empty() && (w[0] == '[' || w[0] == '(')) {
            body->push_back({w.substr(0, 1), line.where});
            w.erase(0, 1);
        }
        // Each pass takes at least one character, so no empty word is ever stored; Expand relies
        // on that when it looks at text[0].
        while (!w.empty()) {
            // The search starts at 1 so that a closing bracket in front stays with its suffix.
            // From 0 it would find that same bracket again, cut off nothing and never finish. For
            // "g4]:2" the first pass finds 2 and stores "g4", the second finds nothing and stores
            // "]:2".
            const size_t close = w.find_first_of("])", 1);
            body->push_back({w.substr(0, close), line.where});
            w.erase(0, close == std::string::npos ? w.size() : close);
        }
    }
}

// Holds what must outlive a single line or file: the patterns, the pending tracks and the echo
// delay. Files read through use lines go through the same object, so their patches land in the
// same Score.
class Parser {
public:
    Parser(Score* score, std::string* error) : out(score), err(error) {}

    // patchesOnly is set for files read through a use line; depth counts how many such lines led
    // here, 0 for the score itself.
    bool ParseText(const std::string& text, const std::string& fileName, const std::string& baseDir,
                   bool patchesOnly, int depth);
    bool Finish();

private:
    bool ParsePatchLine(Patch* patch, const Line& line);
    bool ParseDirective(const Line& line, const std::string& baseDir, int depth);
    bool ParseTrackHead(const Line& line, PendingTrack* track);
    bool Use(const std::string& name, const std::string& baseDir, const std::string& where,
             int depth);
    // Appends the words in [begin, end) to *flat with groups and patterns written out. The
    // recursion shares one flat list, so its size is the track's total so far.
    bool Expand(const std::vector<Word>& words, size_t begin, size_t end, double transpose,
                int depth, std::vector<BodyToken>* flat);
    bool LayOut(PendingTrack* pending);
    bool CheckLayers(int patch, int depth, const std::string& where);

    // Borrowed, like err: both must live as long as the parser.
    Score* out;
    std::string* err;
    // Bodies are stored unexpanded, so a pattern can use one that is declared after it.
    std::map<std::string, std::vector<Word>> patterns;
    // In the order of the text, which becomes the order of Score::tracks. Finish moves the tracks
    // out, so it can run just once.
    std::vector<PendingTrack> tracks;
    // The delay as written, empty when there is no echo line. Its ticks and seconds depend on the
    // tempo, which a later line may still set.
    std::string echoText;
    std::string echoWhere;
};

// A block is first collected up to its end line and then handled by kind; any other line is a
// directive. In a patch file the test for allowed words comes first, so a stray end there is
// reported as something a patch file cannot hold.
bool Parser::ParseText(const std::string& text, const std::string& fileName,
                       const std::string& baseDir, bool patchesOnly, int depth) {
    LineCursor source(err);
    if (!source.Start(text, fileName, Syntax::Score)) {
        return false;
    }
    Line line;
    while (NextLine(&source, &line)) {
        const std::string& head = line.words[0];
        const bool block = head == "patch" || head == "pattern" || head == "track";
        if (patchesOnly && head != "patch" && head != "use") {
            return Fail(err, line.where, "a patch file holds only patches and uses");
        }
        if (!block) {
            if (head == "end") {
                return Fail(err, line.where, "end without a block");
            }
            if (!ParseDirective(line, baseDir, depth)) {
                return false;
            }
            continue;
        }
        if (line.words.size() < 2) {
            return Fail(err, line.where, head + " needs a name");
        }
        const std::string& name = line.words[1];
        // The block's lines up to its end.
        std::vector<Line> lines;
        // The block is read into its own Line because head and name are references into line,
        // which must stay unchanged until the block is done.
        Line end;
        bool ended = false;
        // Only a line that starts with "end" closes the block. Block words inside it are not
        // recognised, so a forgotten end swallows the following block's head and body as content.
        while (!ended && NextLine(&source, &end)) {
            ended = end.words[0] == "end";
            if (!ended) {
                lines.push_back(std::move(end));
            }
        }
        if (!ended) {
            return Fail(err, line.where, head + " " + name + " has no end");
        }
        if (end.words.size() != 1) {
            return Fail(err, end.where, "end takes nothing after it");
        }
        if (head == "patch") {
            if (line.words.size() != 2) {
                return Fail(err, line.where, "patch takes only a name");
            }
            // The list also holds patches from used files, so names are unique across all of them.
            // Using a file that declares a patch twice over fails here as well.
            for (const Patch& p : out->patches) {
                if (p.name == name) {
                    return Fail(err, line.where, "patch " + name + " is declared twice");
                }
            }
            Patch patch;
            patch.name = name;
            patch.where = line.where;
            for (const Line& inner : lines) {
                if (!ParsePatchLine(&patch, inner)) {
                    return false;
                }
            }
            out->patches.push_back(std::move(patch));
        } else if (head == "pattern") {
            if (line.words.size() != 2) {
                return Fail(err, line.where, "pattern takes only a name");
            }
            if (patterns.count(name) != 0) {
                return Fail(err, line.where, "pattern " + name + " is declared twice");
            }
            // The entry exists even when the block has no lines, so an empty pattern is valid and
            // expands to nothing.
            std::vector<Word>& body = patterns[name];
            for (const Line& inner : lines) {
                AddBodyWords(inner, &body);
            }
        } else {
            PendingTrack track;
            if (!ParseTrackHead(line, &track)) {
                return false;
            }
            for (const Line& inner : lines) {
                AddBodyWords(inner, &track.body);
            }
            tracks.push_back(std::move(track));
        }
    }
    return true;
}

// Reads `count` numbers from the line's words after the key into values;
// `optional` of them may be left out (the values keep their defaults).
bool Numbers(const Line& line, size_t count, size_t optional, double* values, std::string* err) {
    // For "vibrato 5 0.3" with count 3 and optional 1, given is 2: it is not above 3, and 2 + 1 is
    // not below 3, so the line passes and values[2] keeps its default. Adding optional instead of
    // subtracting it from count keeps the comparison clear of unsigned wraparound.
    const size_t given = line.words.size() - 1;
    if (given > count || given + optional < count) {
        return Fail(err, line.where,
                    line.words[0] + " takes " +
                        (optional > 0 ? std::to_string(count - optional) + " to " : "") +
                        std::to_string(count) + " numbers");
    }
    for (size_t i = 0; i < given; ++i) {
        if (!ToNumber(line.words[i + 1], &values[i])) {
            return Fail(err, line.where, "not a number: " + line.words[i + 1]);
        }
    }
    return true;
}

// Both bounds are allowed values. NaN, which would slip through the comparison, cannot come from
// ToNumber.
bool InRange(double v, double lo, double hi, const Line& line, const char* what, std::string* err) {
    if (v < lo || v > hi) {
        std::ostringstream m;
        m << what << " must be within " << lo << " and " << hi;
        return Fail(err, line.where, m.str());
    }
    return true;
}

// Applies one line to the patch. A repeated setting replaces the earlier one, and the three filter
// words share one set of fields so the last of them wins; layer lines add up instead.
bool Parser::ParsePatchLine(Patch* p, const Line& line) {
    const std::string& key = line.words[0];
    if (key == "wave") {
        static const std::map<std::string, Waveform> kWaves = {{"square", Waveform::Square},
                                                               {"triangle", Waveform::Triangle},
                                                               {"saw", Waveform::Saw},
                                                               {"sine", Waveform::Sine},
                                                               {"noise", Waveform::Noise}};
        if (line.words.size() != 2 || kWaves.count(line.words[1]) == 0) {
            return Fail(err, line.where, "wave is square, triangle, saw, sine or noise");
        }
        p->wave = kWaves.at(line.words[1]);
        return true;
    }
    if (key == "layer") {
        PatchLayer layer;
        // The key and the name make two words and options come in pairs, so a proper line has an
        // even number: "layer sub transpose -12" has four.
        if (line.words.size() < 2 || line.words.size() % 2 != 0) {
            return Fail(err, line.where, "layer takes a patch name and option pairs");
        }
        // Just the name for now; the index stays -1 until Finish, so a layer may name a patch that
        // is declared later.
        layer.name = line.words[1];
        for (size_t i = 2; i + 1 < line.words.size(); i += 2) {
            double v = 0.0;
            if (!ToNumber(line.words[i + 1], &v)) {
                return Fail(err, line.where, "not a number: " + line.words[i + 1]);
            }
            if (line.words[i] == "transpose") {
                layer.transpose = v;
            } else if (line.words[i] == "volume") {
                layer.volume = v;
            } else {
                return Fail(err, line.where, "layer options are transpose and volume");
            }
        }
        p->layers.push_back(layer);
        return true;
    }
    // The zeros are the defaults for numbers that may be left out: the vibrato delay and the
    // filter resonance. Four places are enough for env, the longest setting.
    double v[4] = {0, 0, 0, 0};
    if (key == "duty") {
        // The comma expression stores the value only once both checks have passed, and makes the
        // whole chain true.
        return Numbers(line, 1, 0, v, err) && InRange(v[0], 0.01, 0.99, line, "duty", err) &&
               ((p->duty = v[0]), true);
    }
    if (key == "pwm") {
        if (!Numbers(line, 2, 0, v, err) || !InRange(v[0], 0, 100, line, "pwm rate", err) ||
            !InRange(v[1], 0, 0.49, line, "pwm depth", err)) {
            return false;
        }
        p->pwmRate = v[0];
        p->pwmDepth = v[1];
        return true;
    }
    if (key == "env") {
        if (!Numbers(line, 4, 0, v, err) || !InRange(v[0], 0, 30, line, "attack", err) ||
            !InRange(v[1], 0, 30, line, "decay", err) ||
            !InRange(v[2], 0, 1, line, "sustain", err) ||
            !InRange(v[3], 0, 30, line, "release", err)) {
            return false;
        }
        p->attack = v[0];
        p->decay = v[1];
        p->sustain = v[2];
        p->release = v[3];
        return true;
    }
    if (key == "pitch") {
        if (!Numbers(line, 3, 0, v, err) || !InRange(v[0], -96, 96, line, "pitch from", err) ||
            !InRange(v[1], -96, 96, line, "pitch to", err) ||
            !InRange(v[2], 0, 30, line, "pitch time", err)) {
            return false;
        }
        p->pitchFrom = v[0];
        p->pitchTo = v[1];
        p->pitchTime = v[2];
        return true;
    }
    if (key == "vibrato") {
        if (!Numbers(line, 3, 1, v, err) || !InRange(v[0], 0, 100, line, "vibrato rate", err) ||
            !InRange(v[1], 0, 12, line, "vibrato depth", err) ||
            !InRange(v[2], 0, 30, line, "vibrato delay", err)) {
            return false;
        }
        p->vibratoRate = v[0];
        p->vibratoDepth = v[1];
        p->vibratoDelay = v[2];
        return true;
    }
    if (key == "unison") {
        if (!Numbers(line, 2, 0, v, err) || !InRange(v[0], 1, 8, line, "unison", err) ||
            !InRange(v[1], 0, 100, line, "detune", err)) {
            return false;
        }
        // The range check alone would let 2.5 through, and the cast below would cut it to 2
        // without a word.
        if (v[0] != std::floor(v[0])) {
            return Fail(err, line.where, "unison is a whole number");
        }
        p->unison = static_cast<int>(v[0]);
        p->detune = v[1];
        return true;
    }
    if (key == "lowpass" || key == "highpass" || key == "bandpass") {
        if (!Numbers(line, 2, 1, v, err) || !InRange(v[0], 10, 20000, line, "cutoff", err) ||
            !InRange(v[1], 0, 0.95, line, "resonance", err)) {
            return false;
        }
        p->filter = key == "lowpass"    ? FilterKind::LowPass
                    : key == "highpass" ? FilterKind::HighPass
                                        : FilterKind::BandPass;
        p->cutoff = v[0];
        p->resonance = v[1];
        return true;
    }
    if (key == "sweep") {
        // The target starts at 10 Hz, so a sweep line can never store the 0 that stands for no
        // sweep.
        if (!Numbers(line, 2, 0, v, err) || !InRange(v[0], 10, 20000, line, "sweep", err) ||
            !InRange(v[1], 0, 30, line, "sweep time", err)) {
            return false;
        }
        p->cutoffTo = v[0];
        p->cutoffTime = v[1];
        return true;
    }
    if (key == "glide") {
        return Numbers(line, 1, 0, v, err) && InRange(v[0], 0, 10, line, "glide", err) &&
               ((p->glide = v[0]), true);
    }
    if (key == "volume") {
        return Numbers(line, 1, 0, v, err) && InRange(v[0], 0, 16, line, "volume", err) &&
               ((p->volume = v[0]), true);
    }
    return Fail(err, line.where, "unknown patch setting " + key);
}

bool Parser::Use(const std::string& name, const std::string& baseDir, const std::string& where,
                 int depth) {
    // A chain of files that leads back to itself ends here at the latest, unless a patch declared
    // twice stops it first.
    if (depth >= kMaxDepth) {
        return Fail(err, where, "uses nest too deep");
    }
    // baseDir is passed on unchanged, so a use line inside a patch file is also looked up in the
    // score's folder, not relative to a subfolder the patch file may sit in.
    const std::string path = baseDir + "/" + name;
    std::string text;
    if (!ReadTextFile(path, &text)) {
        return Fail(err, where, "cannot read " + path);
    }
    return ParseText(text, name, baseDir, true, depth + 1);
}

// Settings are single values of the whole score: a later line replaces an earlier one wherever it
// stands, and there is no change of tempo or meter partway through.
bool Parser::ParseDirective(const Line& line, const std::string& baseDir, int depth) {
    const std::string& key = line.words[0];
    const size_t n = line.words.size();
    // Stores the single value of a directive, or reports a wrong word count and leaves *value as
    // it was.
    auto one = [&](std::string* value) {
        if (n != 2) {
            return Fail(err, line.where, key + " takes one value");
        }
        *value = line.words[1];
        return true;
    };
    std::string value;
    double v[3] = {0, 0, 0};
    if (key == "use") {
        return one(&value) && Use(value, baseDir, line.where, depth);
    }
    if (key == "sound") {
        if (!one(&value)) {
            return false;
        }
        // Five characters means at least one before ".wav", and the size test must come first so
        // that the subtraction cannot wrap. Barring both slashes keeps the value a bare file name.
        // The ending is matched in lower case only.
        if (value.size() < 5 || value.substr(value.size() - 4) != ".wav" ||
            value.find_first_of("/\\") != std::string::npos || value[0] == '.') {
            return Fail(err, line.where, "sound names a .wav file in the Data folder");
        }
        out->output = value;
        return true;
    }
    if (key == "rate") {
        if (!Numbers(line, 1, 0, v, err) || !InRange(v[0], 4000, 48000, line, "rate", err)) {
            return false;
        }
        out->rate = static_cast<uint32_t>(v[0]);
        // The cut-off value is already stored at this point, but Fail returns false and the whole
        // parse ends with it.
        return v[0] == std::floor(v[0]) || Fail(err, line.where, "rate is a whole number");
    }
    if (key == "bits") {
        // A wrong word count also ends in this branch, and the message here replaces the one from
        // one(). The hold and loop lines work the same way.
        if (!one(&value) || (value != "8" && value != "16")) {
            return Fail(err, line.where, "bits is 8 or 16");
        }
        out->bits = value == "8" ? 8 : 16;
        return true;
    }
    if (key == "hold") {
        if (!one(&value) || (value != "whole" && value != "stream")) {
            return Fail(err, line.where, "hold is whole or stream");
        }
        out->hold = value == "whole" ? Score::Hold::Whole : Score::Hold::Stream;
        return true;
    }
    if (key == "loop") {
        if (!one(&value) || (value != "on" && value != "off")) {
            return Fail(err, line.where, "loop is on or off");
        }
        out->loop = value == "on";
        return true;
    }
    if (key == "tempo") {
        return Numbers(line, 1, 0, v, err) && InRange(v[0], 20, 400, line, "tempo", err) &&
               ((out->tempo = v[0]), true);
    }
    if (key == "meter") {
        int64_t beats = 0;
        int64_t unit = 0;
        // A wrong word count is turned into a missing slash, so both faults share one message.
        // "6/8" gives 6 beats of unit 8, which BarTicks makes 6 * 4 * 960 / 8 = 2880 ticks.
        const size_t slash = n == 2 ? line.words[1].find('/') : std::string::npos;
        if (slash == std::string::npos || !ToInteger(line.words[1].substr(0, slash), &beats) ||
            !ToInteger(line.words[1].substr(slash + 1), &unit) || beats < 1 || beats > 32 ||
            (unit != 1 && unit != 2 && unit != 4 && unit != 8 && unit != 16)) {
            return Fail(err, line.where, "meter is beats/unit, such as 4/4 or 6/8");
        }
        out->meterBeats = static_cast<int>(beats);
        out->meterUnit = static_cast<int>(unit);
        return true;
    }
    if (key == "length") {
        // The trailing s tells a time from a bar count, which needs the separate word "bars".
        if (n == 2 && line.words[1].size() > 1 && line.words[1].back() == 's') {
            const std::string seconds = line.words[1].substr(0, line.words[1].size() - 1);
            if (!ToNumber(seconds, &v[0]) || v[0] <= 0 || v[0] > 600) {
                return Fail(err, line.where, "length in seconds must be within 0 and 600");
            }
            out->lengthSeconds = v[0];
            // Only one of the two lengths may be set, so each form puts the other back to -1.
            out->lengthTicks = -1;
            return true;
        }
        int64_t bars = 0;
        if (n != 3 || line.words[2] != "bars" || !ToInteger(line.words[1], &bars) || bars < 1 ||
            bars > 10000) {
            return Fail(err, line.where, "length is N bars or a time such as 4.2s");
        }
        out->lengthTicks = bars;  // in bars until the meter is final
        out->lengthSeconds = -1.0;
        return true;
    }
    if (key == "loudness") {
        return Numbers(line, 1, 0, v, err) && InRange(v[0], -60, 0, line, "loudness", err) &&
               ((out->loudness = v[0]), true);
    }
    if (key == "peak") {
        return Numbers(line, 1, 0, v, err) && InRange(v[0], -60, 0, line, "peak", err) &&
               ((out->peak = v[0]), true);
    }
    if (key == "fade") {
        return Numbers(line, 1, 0, v, err) && InRange(v[0], 0.001, 10, line, "fade", err) &&
               ((out->fade = v[0]), true);
    }
    if (key == "echo") {
        // echo LENGTH FEEDBACK [lowpass HZ]; the length waits for the tempo.
        if ((n != 3 && n != 5) || (n == 5 && line.words[3] != "lowpass")) {
            return Fail(err, line.where, "echo is a delay, a feedback and an optional lowpass HZ");
        }
        if (!ToNumber(line.words[2], &v[0])) {
            return Fail(err, line.where, "not a number: " + line.words[2]);
        }
        if (n == 5 && !ToNumber(line.words[4], &v[1])) {
            return Fail(err, line.where, "not a number: " + line.words[4]);
        }
        // v[0] is the feedback and v[1] the lowpass frequency, which is checked only when given
        // because its default of 0 lies outside the range.
        if (!InRange(v[0], 0, 0.95, line, "feedback", err) ||
            (n == 5 && !InRange(v[1], 10, 20000, line, "echo lowpass", err))) {
            return false;
        }
        out->echoFeedback = v[0];
        // Goes back to 0 when left out, so a second echo line replaces the first completely.
        out->echoLowpass = n == 5 ? v[1] : 0.0;
        echoText = line.words[1];
        echoWhere = line.where;
        return true;
    }
    return Fail(err, line.where, "unknown setting " + key);
}

// ParseText has made sure that the name in words[1] exists. Options may come in any order, and a
// repeated one replaces the earlier value.
bool Parser::ParseTrackHead(const Line& line, PendingTrack* pending) {
    Track& track = pending->track;
    track.name = line.words[1];
    track.where = line.where;
    for (size_t i = 2; i < line.words.size(); ++i) {
        const std::string& w = line.words[i];
        const size_t eq = w.find('=');
        if (eq == std::string::npos) {
            return Fail(err, line.where, "track options are key=value: " + w);
        }
        const std::string key = w.substr(0, eq);
        const std::string value = w.substr(eq + 1);
        double v = 0.0;
        // patch and pitch take names, so they must be handled before the number conversion that
        // all other options go through.
        if (key == "patch") {
            pending->patchName = value;
            continue;
        }
        if (key == "pitch") {
            if (!ParseNoteName(value, &pending->hitPitch)) {
                return Fail(err, line.where, "pitch= takes a note name: " + value);
            }
            continue;
        }
        if (!ToNumber(value, &v)) {
            return Fail(err, line.where, "not a number: " + w);
        }
        if (key == "volume") {
            if (!InRange(v, 0, 16, line, "volume", err)) {
                return false;
            }
            track.volume = v;
        } else if (key == "echo") {
            if (!InRange(v, 0, 1, line, "echo", err)) {
                return false;
            }
            track.echoSend = v;
        } else if (key == "gate") {
            if (!InRange(v, 0.01, 1, line, "gate", err)) {
                return false;
            }
            track.gate = v;
        } else if (key == "transpose") {
            if (!InRange(v, -48, 48, line, "transpose", err)) {
                return false;
            }
            pending->transpose = v;
        } else {
            return Fail(err, line.where, "unknown track option " + key);
        }
    }
    // Catches both a missing option and an empty "patch=".
    if (pending->patchName.empty()) {
        return Fail(err, line.where, "track " + track.name + " needs patch=NAME");
    }
    return true;
}

// Repeat count of a "*K" suffix at `at` in the text (1 when there is none).
bool RepeatSuffix(const std::string& text, size_t at, int64_t* count) {
    *count = 1;
    // A position at the end of the text means there is no suffix, which is a count of 1. Anything
    // else there must be "*" and a whole number from 1 to 1000, so "*0" and a bare "*" are
    // refused.
    if (at >= text.size()) {
        return true;
    }
    return text[at] == '*' && ToInteger(text.substr(at + 1), count) && *count >= 1 &&
           *count <= 1000;
}

// Groups and patterns are written out by calling this again on their words, once per repeat; other
// words are copied with the transposition in force. Nested counts multiply: "((e4)*4)*2" gives
// eight notes.
bool Parser::Expand(const std::vector<Word>& words, size_t begin, size_t end, double transpose,
                    int depth, std::vector<BodyToken>* flat) {
    for (size_t i = begin; i < end; ++i) {
        const Word& w = words[i];
        // Tested before going down, with groups and patterns sharing the count. A pattern that
        // uses itself runs into this limit instead of recursing forever.
        if ((w.text == "(" || w.text[0] == '@') && depth + 1 >= kMaxDepth) {
            return Fail(err, w.where, "patterns nest too deep (does one use itself?)");
        }
        if (w.text == "(") {
            int level = 1;
            size_t close = i + 1;
            for (; close < end; ++close) {
                // An opening parenthesis is always a word of its own, while a closing one may
                // carry its "*N", so only its first character is compared.
                level += words[close].text == "(" ? 1 : 0;
                level -= words[close].text[0] == ')' ? 1 : 0;
                if (level == 0) {
                    break;
                }
            }
            int64_t count = 1;
            // The search ends with the current range, so a group must close in the body it was
            // opened in: a pattern cannot close its user's group.
            if (close == end) {
                return Fail(err, w.where, "( without )");
            }
            if (!RepeatSuffix(words[close].text, 1, &count)) {
                return Fail(err, words[close].where, "a group ends in ) or )*N");
            }
            for (int64_t k = 0; k < count; ++k) {
                if (!Expand(words, i + 1, close, transpose, depth + 1, flat)) {
                    return false;
                }
            }
            // Continues behind the closing word, which the loop's own step skips.
            i = close;
            continue;
        }
        if (w.text[0] == ')') {
            return Fail(err, w.where, ") without (");
        }
        if (w.text[0] == '@') {
            // For "@riff^-12*2", nameEnd is 5 and the name "riff"; the star at 9 bounds the shift
            // "-12", and the count read from there is 2. The shift must come before the count: in
            // "@riff*2^3" the count would be "2^3", which is no number.
            const size_t nameEnd = w.text.find_first_of("^*", 1);
            const std::string name =
                w.text.substr(1, nameEnd == std::string::npos ? std::string::npos : nameEnd - 1);
            double shift = 0.0;
            size_t at = nameEnd == std::string::npos ? w.text.size() : nameEnd;
            if (at < w.text.size() && w.text[at] == '^') {
                const size_t star = w.text.find('*', at);
                const size_t shiftEnd = star == std::string::npos ? w.text.size() : star;
                if (!ToNumber(w.text.substr(at + 1, shiftEnd - at - 1), &shift)) {
                    return Fail(err, w.where, "@name^N takes semitones: " + w.text);
                }
                at = shiftEnd;
            }
            int64_t count = 1;
            if (!RepeatSuffix(w.text, at, &count)) {
                return Fail(err, w.where, "@name*N takes a count of 1 to 1000: " + w.text);
            }
            const auto found = patterns.find(name);
            if (found == patterns.end()) {
                return Fail(err, w.where, "no pattern is named " + name);
            }
            for (int64_t k = 0; k < count; ++k) {
                // Shifts add up through nested patterns. Every repeat gets the same shift; it does
                // not climb from one pass to the next.
                if (!Expand(found->second, 0, found->second.size(), transpose + shift, depth + 1,
                            flat)) {
                    return false;
                }
            }
            continue;
        }
        if (flat->size() >= kMaxTokens) {
            return Fail(err, w.where, "the track expands to more than a million words");
        }
        flat->push_back({w.text, w.where, transpose});
    }
    return true;
}

// Walks the flat words with a running position, note length and velocity. These carry on across
// repeats and patterns, so a length set at the end of a group also applies to the start of its
// next pass.
bool Parser::LayOut(PendingTrack* pending) {
    Track& track = pending->track;
    std::vector<BodyToken> flat;
    if (!Expand(pending->body, 0, pending->body.size(), pending->transpose, 0, &flat)) {
        return false;
    }
    // Both depend on tempo and meter, which is why no track is laid out before the whole text has
    // been read.
    const double spt = out->SecondsPerTick();
    const int64_t bar = out->BarTicks();
    int64_t position = 0;
    // Notes are quarters until the first written length.
    int64_t length = kTicksPerQuarter;
    double velocity = 1.0;
    double previous = -1.0;
    bool inChord = false;
    std::vector<double> chord;
    std::vector<size_t> lastGroup;  // the notes a "_" extends
    // Adds one note or chord at the current position and moves past it. The notes of a chord share
    // start, length and velocity, and all glide from the first pitch of the group before. pitches
    // must not be empty, as front() is read below.
    auto sound = [&](const std::vector<double>& pitches, int64_t ticks) {
        lastGroup.clear();
        for (double pitch : pitches) {
            Note note;
            note.start = position;
            note.length = ticks;
            note.pitch = pitch;
            note.fromPitch = previous < 0 ? pitch : previous;
            note.velocity = velocity;
            // Indices, not pointers: the vector may move its notes when it grows.
            lastGroup.push_back(track.notes.size());
            track.notes.push_back(note);
        }
        previous = pitches.front();
        position += ticks;
    };
    for (const BodyToken& t : flat) {
        const std::string& text = t.text;
        if (text == "|") {
            if (inChord) {
                return Fail(err, t.where, "bar line inside a chord");
            }
            // With 4/4 a bar is 3840 ticks, so a line after three and a half quarters reports
            // "3360 ticks (of 3840) into bar 1". The position is counted from the track's start,
            // so a short first bar is an error too.
            if (position % bar != 0) {
                std::ostringstream m;
                m << "bar line " << (position % bar) << " ticks (of " << bar << ") into bar "
                  << (position / bar + 1);
                return Fail(err, t.where, m.str());
            }
            continue;
        }
        // No note name starts with v, so there is no clash. "v80" sets 0.8 and "v200" doubles the
        // level. Inside a chord the word is accepted too, and since the notes are made at the
        // closing bracket, the last velocity counts for the whole chord.
        if (text[0] == 'v' && text.size() > 1) {
            int64_t percent = 0;
            if (!ToInteger(text.substr(1), &percent) || percent < 0 || percent > 200) {
                return Fail(err, t.where, "velocity is v0 to v200: " + text);
            }
            velocity = percent / 100.0;
            continue;
        }
        if (text == "[") {
            if (inChord) {
                return Fail(err, t.where, "[ inside a chord");
            }
            inChord = true;
            chord.clear();
            continue;
        }
        // Split NAME[:LENGTH].
        const size_t colon = text.find(':');
        const std::string name = text.substr(0, colon);
        // A length stays in force until the next one, whether written on a note, a chord, a rest
        // or a tie: "c4:8 d4 e4" is three notes of 480 ticks.
        if (colon != std::string::npos) {
            // The closing bracket is let through because the chord is still open when it arrives.
            if (inChord && name != "]") {
                return Fail(err, t.where, "notes in a chord take the length after ]");
            }
            if (!ParseLength(text.substr(colon + 1), spt, &length)) {
                return Fail(err, t.where, "bad length in " + text);
            }
        }
        if (name == "]") {
            if (!inChord || chord.empty()) {
                return Fail(err, t.where, inChord ? "empty chord" : "] without [");
            }
            inChord = false;
            sound(chord, length);
            continue;
        }
        if (name == "r" || name == "_") {
            if (inChord) {
                return Fail(err, t.where, name + " inside a chord");
            }
            if (name == "_") {
                if (lastGroup.empty()) {
                    return Fail(err, t.where, "_ has no note before it to extend");
                }
                // "c4:4 _:8" becomes one note of 960 + 480 = 1440 ticks, and a tie after a chord
                // lengthens all its notes. Bar lines leave the group alone, so a tie can cross
                // them.
                for (size_t index : lastGroup) {
                    track.notes[index].length += length;
                }
            } else {
                // After a rest there is nothing to extend, so a following "_" is an error. The
                // previous pitch is kept, so a glide can still start from the note before the
                // rest.
                lastGroup.clear();
            }
            position += length;
            continue;
        }
        // This stands for "x"; for any other word ParseNoteName overwrites it or the track fails.
        double pitch = pending->hitPitch;
        if (name != "x" && !ParseNoteName(name, &pitch)) {
            return Fail(err, t.where, "not a note: " + text);
        }
        pitch += t.transpose;
        if (inChord) {
            chord.push_back(pitch);
        } else {
            sound({pitch}, length);
        }
    }
    if (inChord) {
        return Fail(err, track.where, "track " + track.name + " ends inside a chord");
    }
    // The position rather than the end of the last note, so closing rests count.
    track.length = position;
    return true;
}

// Follows every chain of layers below the patch and fails when one goes 16 deep, which a cycle is
// bound to do. Needs the layer indices filled in, and reports at the patch the walk began with.
bool Parser::CheckLayers(int patch, int depth, const std::string& where) {
    if (depth >= kMaxDepth) {
        return Fail(err, where, "layers nest too deep (does a patch layer itself?)");
    }
    for (const PatchLayer& layer : out->patches[patch].layers) {
        if (!CheckLayers(layer.patch, depth + 1, where)) {
            return false;
        }
    }
    return true;
}

// The order matters: the meter is checked before it scales the length, names become indices before
// the layers are walked, and tracks come last because they need the final tempo, meter and patch
// indices.
bool Parser::Finish() {
    const std::string where = out->source;
    if (out->output.empty()) {
        return Fail(err, where, "no sound line names the wave file");
    }
    // LayOut divides by the bar length, so it must be positive, and whole so that bar lines can be
    // compared exactly.
    if (out->BarTicks() <= 0 || (out->meterBeats * 4 * kTicksPerQuarter) % out->meterUnit != 0) {
        return Fail(err, where, "meter gives no whole bar");
    }
    // Until here the field holds a number of bars, or -1 when no bars were given: 8 bars of 4/4
    // become 8 * 3840 = 30720 ticks.
    if (out->lengthTicks > 0) {
        out->lengthTicks *= out->BarTicks();
    }
    if (!echoText.empty()) {
        int64_t ticks = 0;
        // "echo 8. 0.4" at tempo 120 gives 480 + 240 = 720 ticks, and at 1920 ticks per second
        // that is a delay of 0.375 seconds.
        if (!ParseLength(echoText, out->SecondsPerTick(), &ticks)) {
            return Fail(err, echoWhere, "bad echo delay " + echoText);
        }
        out->echoDelay = ticks * out->SecondsPerTick();
        if (out->echoDelay > 4.0) {
            return Fail(err, echoWhere, "echo delay is at most 4 seconds");
        }
    }
    std::map<std::string, int> byName;
    for (size_t i = 0; i < out->patches.size(); ++i) {
        byName[out->patches[i].name] = static_cast<int>(i);
    }
    // Done once all files are read, so layers can point to patches in either direction. The walk
    // below then covers every patch, also those that no track plays.
    for (Patch& patch : out->patches) {
        for (PatchLayer& layer : patch.layers) {
            const auto found = byName.find(layer.name);
            if (found == byName.end()) {
                return Fail(err, patch.where, "no patch is named " + layer.name);
            }
            layer.patch = found->second;
        }
    }
    for (size_t i = 0; i < out->patches.size(); ++i) {
        if (!CheckLayers(static_cast<int>(i), 0, out->patches[i].where)) {
            return false;
        }
    }
    if (tracks.empty()) {
        return Fail(err, where, "no tracks");
    }
    for (PendingTrack& pending : tracks) {
        const auto found = byName.find(pending.patchName);
        if (found == byName.end()) {
            return Fail(err, pending.track.where, "no patch is named " + pending.patchName);
        }
        pending.track.patch = found->second;
        if (!LayOut(&pending)) {
            return false;
        }
        out->tracks.push_back(std::move(pending.track));
    }
    return true;
}

}  // namespace

// Octaves start at c, which is why a and b have the highest semitones in the table. "a4" is 12 * 5
// + 9 = 69 and "bb2" is 12 * 3 + 11 - 1 = 46. Letters must be in lower case.
bool ParseNoteName(const std::string& text, double* pitch) {
    static const int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (text.size() < 2 || text[0] < 'a' || text[0] > 'g') {
        return false;
    }
    int semitone = kSemitones[text[0] - 'a'];
    size_t at = 1;
    // In second place a b means flat, so the first b of "bb2" is the note and the second lowers
    // it. The result may cross an octave: "cb4" is 59, the same as "b3".
    if (text[at] == '#' || (text[at] == 'b' && at + 1 < text.size())) {
        semitone += text[at] == '#' ? 1 : -1;
        ++at;
    }
    const std::string digits = text.substr(at);
    int64_t octave = 0;
    // The character test refuses spellings such as "4.0" or "1e1" that ToInteger would take. The
    // minus sign is let through for octave -1, where "c-1" is 0.
    if (digits.empty() || digits.find_first_not_of("-0123456789") != std::string::npos ||
        !ToInteger(digits, &octave) || octave < -1 || octave > 10) {
        return false;
    }
    *pitch = 12.0 * static_cast<double>(octave + 1) + semitone;
    return true;
}

// Adds up the parts between plus signs, each a note value or a time in seconds. *ticks is written
// only on success, so a caller's current length survives a malformed one.
bool ParseLength(const std::string& text, double secondsPerTick, int64_t* ticks) {
    int64_t total = 0;
    size_t begin = 0;
    // The bound includes the size itself, so that empty text and a trailing plus produce an empty
    // part and are refused. After a proper last part begin is one past the size and the loop ends.
    while (begin <= text.size()) {
        size_t end = text.find('+', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string part = text.substr(begin, end - begin);
        if (part.empty()) {
            return false;
        }
        if (part.back() == 's') {
            double seconds = 0.0;
            if (!ToNumber(part.substr(0, part.size() - 1), &seconds) || seconds <= 0 ||
                seconds > 600 || secondsPerTick <= 0) {
                return false;
            }
            // Rounded to the nearest tick, but at least one, so a very short time does not vanish.
            // At tempo 120, "0.25s" is 480 ticks.
            total += std::max<int64_t>(1, std::llround(seconds / secondsPerTick));
        } else {
            bool triplet = false;
            // The t is the last character and the dots stand before it, as in "8.t", so it has to
            // be taken off first.
            if (part.back() == 't') {
                triplet = true;
                part.pop_back();
            }
            int dots = 0;
            while (!part.empty() && part.back() == '.') {
                ++dots;
                part.pop_back();
            }
            int64_t unit = 0;
            // ToInteger also takes "4.0", which the digit test then refuses; dots have a meaning
            // of their own here.
            if (!ToInteger(part, &unit) ||
                part.find_first_not_of("0123456789") != std::string::npos ||
                (unit != 1 && unit != 2 && unit != 4 && unit != 8 && unit != 16 && unit != 32 &&
                 unit != 64) ||
                dots > 3) {
                return false;
            }
            int64_t base = 4 * kTicksPerQuarter / unit;
            int64_t value = base;
            for (int d = 0; d < dots; ++d) {
                // Each dot adds half of the part before it: "4." is 960 + 480 = 1440. An odd half
                // cannot be split, so "64..." fails after 60, 30 and 15 rather than being rounded.
                if (base % 2 != 0) {
                    return false;
                }
                base /= 2;
                value += base;
            }
            if (triplet) {
                // Three triplet notes fill the time of two plain ones: "8t" is 480 * 2 / 3 = 320.
                // A value that leaves a remainder is refused, so that bar lines stay exact.
                if ((value * 2) % 3 != 0) {
                    return false;
                }
                value = value * 2 / 3;
            }
            total += value;
        }
        begin = end + 1;
    }
    // The upper limit of a billion ticks bounds a single length, however many parts it was added
    // from.
    if (total <= 0 || total > 1000000000) {
        return false;
    }
    *ticks = total;
    return true;
}

// Starts from a fresh Score and an empty message, so nothing of an earlier parse in the same
// objects remains.
bool ParseScoreText(const std::string& text, const std::string& fileName,
                    const std::string& baseDir, Score* out, std::string* error) {
    *out = Score{};
    out->source = fileName;
    error->clear();
    Parser parser(out, error);
    // Finish is skipped when reading fails, which keeps the first message and spares it half-read
    // input.
    return parser.ParseText(text, fileName, baseDir, false, 0) && parser.Finish();
}

// The folder the score was read from becomes baseDir, which is where its use lines look for patch
// files.
bool ParseScoreFile(const std::string& nativePath, Score* out, std::string* error) {
    SourceFile file;
    return ReadSourceFile(nativePath, &file, error) &&
           ParseScoreText(file.text, file.name, file.dir, out, error);
}

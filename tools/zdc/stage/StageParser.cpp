// Parser of the stage text: enemy templates, formations (macros with
// parameters), stages with their schedule clock, variables and repeats,
// building the plain stage description.
#include <bit>
#include <charconv>
#include <map>

#include "stage/StageFields.h"
#include "stage/StageText.h"
#include "text/SourceFile.h"
#include "text/TokenCursor.h"
#include "text/Variables.h"

namespace {

// Guards against text that would make the compiler run away.
constexpr int kMaxIncludeDepth = 16;
// Stops a formation that invokes itself, directly or through another one. 32 nested calls are
// accepted and the next is refused.
constexpr int kMaxFormationDepth = 32;
// Counts passes of a single repeat; nested repeats multiply, each with its own limit.
constexpr int64_t kMaxRepeat = 10000;
// Bounds both the enemies added by spawn and the length of any bracketed list.
constexpr size_t kMaxEnemiesPerStage = 100000;
constexpr int kMaxExpansions = 1000000;

// A macro kept as unexpanded tokens. Variables in the body are looked up at each call, so the same
// body gives different enemies for different arguments.
struct Formation {
    std::vector<std::string> params;
    std::vector<Token> body;  // raw tokens, without the closing end
    // Place of the definition, quoted when a call of the formation fails.
    std::string where;
};

// What the parse knows across files: names of templates and formations.
struct Shared {
    // Not owned; points at the caller's description, which is filled as the text is read.
    StageFileDesc* out = nullptr;
    VarTable vars;
    // Index into out->templates by name. Slots written as "enemy none" take an index but have no
    // entry here.
    std::map<std::string, int32_t> templateSlots;
    std::map<std::string, Formation> formations;
    int expansions = 0;
};

// The schedule state of the stage being read.
struct StageState {
    StageDesc* stage = nullptr;
    // Wider than the stored 32-bit tick so that a sum can be checked for range before it is kept.
    int64_t clock = 0;  // ticks
    // Label to the enemy's position in the stage lists, counted from 0.
    std::map<std::string, int32_t> labels;
    bool countGiven = false;
};

// Recursive descent over the tokens of one file. Peek and Next give tokens with variables
// expanded, while the Raw calls show them unexpanded, which is what stored bodies need. Repeats
// and formation calls do not run their bodies apart: they push the tokens back into the cursor,
// and the ordinary statement loops read them. A method that fails leaves a message in the shared
// error text and returns false, and its callers pass the false up without further work.
class Parser : public TokenCursor {
public:
    Parser(Shared* s, std::string* e, int d) : TokenCursor(e), shared(s), depth(d) {}

    bool Run(const std::string& text, const std::string& fileName, const std::string& dir) {
        // Set first because an include met by TopStatements is resolved against it.
        baseDir = dir;
        return Start(text, fileName) && TopStatements() && ExpectEnd();
    }

private:
    Shared* shared;
    int depth;
    std::string baseDir;
    // Number of formation calls now open. It limits recursion and also tells StageStatement
    // whether stage settings are allowed.
    int formationDepth = 0;

    // An undefined variable is an error in stage text.
    bool Expand() override {
        // The running count lives in Shared, so an include draws on the same budget as the file
        // that names it instead of starting afresh.
        return ExpandVariables(shared->vars, true, kMaxExpansions, &shared->expansions);
    }
    bool ExpectEnd() {
        if (!error->empty()) {
            return false;
        }
        // TopStatements also stops at an "end", so a stray one with no open block is reported
        // here. It also means a block cannot be opened in one file and closed in another.
        if (Peek().type != Token::Type::EndOfFile) {
            return Fail("unexpected '" + Peek().text + "'");
        }
        return true;
    }

    // --- values -----------------------------------------------------------
    bool Number(double* value, float* exact) {
        Token t = Next();
        if (t.type == Token::Type::Expr) {
            std::string e;
            if (!EvaluateExpression(t.text, shared->vars, value, &e)) {
                return FailAt(t, e);
            }
            *exact = static_cast<float>(*value);
            return true;
        }
        // "bits" gives a float by its bit pattern, for values that decimal text may not carry
        // exactly: "bits 0x3F800000" is 1.0 and "bits 0xC0200000" is -2.5.
        if (IsRawWord(t, "bits")) {
            Token b = Next();
            uint64_t u = 0;
            const std::string& s = b.text;
            // from_chars accepts no 0x prefix, so the prefix is checked by hand and skipped. The
            // returned pointer must reach the end of the word, which makes a trailing stray
            // letter, as in 0x3Fg, an error.
            if (b.type != Token::Type::Number || s.size() < 3 || s[0] != '0' ||
                (s[1] != 'x' && s[1] != 'X') ||
                std::from_chars(s.data() + 2, s.data() + s.size(), u, 16).ptr !=
                    s.data() + s.size() ||
                u > 0xFFFFFFFFu) {
                return FailAt(b, "bits needs a hexadecimal 32-bit value");
            }
            uint32_t bits = static_cast<uint32_t>(u);
            float f = std::bit_cast<float>(bits);
            *exact = f;
            *value = f;
            return true;
        }
        if (t.type != Token::Type::Number) {
            return FailAt(t, "number expected, found '" + t.text + "'");
        }
        return NumberValue(t.text, value, exact) || FailAt(t, "bad number " + t.text);
    }
    bool Float(float* f) {
        double d = 0.0;
        return Number(&d, f);
    }
    bool Integer(int32_t* value) {
        // Noted before the value is read, so the message names the value's line even when the next
        // token stands on a later one.
        int line = Peek().line;
        double d = 0.0;
        float f = 0.0f;
        if (!Number(&d, &f)) {
            return false;
        }
        // The test uses the double, not the float: 16777217 is exact as a double but would become
        // 16777216 as a float.
        return WholeNumber32(d, value) || FailAtLine(line, "whole number expected");
    }
    // An integer, or one of the given names.
    template <size_t N>
    bool NamedInteger(const StageName (&names)[N], int32_t* value) {
        // A word must match the table and never falls through to Integer, so a misspelt name is
        // reported as such. Numbers and expressions still work.
        const Token& t = Peek();
        if (t.type == Token::Type::Word) {
            for (const StageName& n : names) {
                if (t.text == n.name) {
                    Take();
                    *value = n.value;
                    return true;
                }
            }
            return Fail("unknown name '" + t.text + "'");
        }
        return Integer(value);
    }
    bool Name(std::string* s) {
        Token t = Next();
        // A quoted name has variables filled in, so a repeat can build a different label or enemy
        // name on each pass. A bare word is taken as it is.
        if (t.type == Token::Type::String) {
            *s = InterpolateString(t.text, shared->vars);
            return true;
        }
        if (t.type != Token::Type::Word) {
            return FailAt(t, "name expected");
        }
        *s = t.text;
        return true;
    }
    template <typename T, typename ValueFn>
    bool List(std::vector<T>* values, ValueFn read) {
        if (!ExpectPunct("[")) {
            return false;
        }
        // The list replaces what was there, such as the gun layers copied by "like", and does not
        // add to it. "[]" therefore empties it.
        values->clear();
        while (!IsPunct("]")) {
            // Without this an unclosed bracket would be reported as a missing number instead of a
            // missing bracket.
            if (Peek().type == Token::Type::EndOfFile) {
                return Fail("']' expected");
            }
            if (values->size() >= kMaxEnemiesPerStage) {
                return Fail("list too long");
            }
            T v{};
            if (!read(&v)) {
                return false;
            }
            values->push_back(v);
        }
        Take();
        return true;
    }
    bool IntList(std::vector<int32_t>* values) {
        return List(values, [&](int32_t* v) { return Integer(v); });
    }
    bool FloatList(std::vector<float>* values) {
        return List(values, [&](float* v) { return Float(v); });
    }

    // --- shared statements ------------------------------------------------
    bool Define() {
        Token kw = Take();
        // Read unexpanded, since this is the name being defined and not a use of it.
        Token name = Take();
        if (name.type != Token::Type::Word) {
            return FailAt(name, "name expected after define");
        }
        // The definition is the rest of the line.
        std::vector<Token> body;
        // The body stays raw, so a variable inside it is resolved when the new one is used, not
        // here. Comparing `expanded` as well as the line keeps tokens of a different expansion
        // out, even if they carry the same line number.
        while (RawPeek().type != Token::Type::EndOfFile && RawPeek().line == kw.line &&
               RawPeek().expanded == kw.expanded) {
            body.push_back(Take());
        }
        if (body.empty()) {
            return FailAt(kw, "define needs a value on its line");
        }
        // A second define of the same name replaces the first. The scope is global: one made
        // inside an enemy or a formation outlasts that block.
        shared->vars[name.text] = body;
        return true;
    }

    // Takes raw tokens up to the end that closes a block whose opening
    // keyword has already been read; nested repeats count.
    bool BlockBody(const Token& opener, std::vector<Token>* body) {
        int nesting = 0;
        while (true) {
            const Token& t = RawPeek();
            if (t.type == Token::Type::EndOfFile) {
                return FailAt(opener, "'end' of " + opener.text + " expected");
            }
            // At nesting 0 this is the closing end and is dropped. Any other is copied into the
            // body, because the inner block needs it when the tokens are replayed.
            if (IsRawWord(t, "end")) {
                if (nesting == 0) {
                    Take();
                    return true;
                }
                --nesting;
            } else if (IsRawWord(t, "repeat") || IsRawWord(t, "formation") ||
                       ((IsRawWord(t, "enemy") || IsRawWord(t, "stage")) &&
                        !IsRawWord(RawPeekAt(1), "none"))) {
                // "enemy none" and "stage none" have no end of their own. Counting them would make
                // the search run past the real end, hence the look at the following token.
                ++nesting;
            }
            body->push_back(Take());
        }
    }

    enum class Scope { Top, Enemy, Stage };

    // repeat NAME FROM TO ... end: the body once for each whole number,
    // with $NAME set to it.
    template <typename StatementsFn>
    bool Repeat(StatementsFn statements) {
        Token kw = Take();
        Token name = Take();
        if (name.type != Token::Type::Word) {
            return FailAt(name, "name expected after repeat");
        }
        int32_t from = 0, to = 0;
        // The bounds are evaluated once, before the body is collected, so changing a variable in
        // the body does not alter the number of passes.
        if (!Integer(&from) || !Integer(&to)) {
            return false;
        }
        // Subtracted in 64 bits, as the distance between two 32-bit numbers can overflow 32. From
        // 1 to 10000 gives 9999 and passes; from 0 to 10000 gives 10000 and is refused.
        if (int64_t{to} - from >= kMaxRepeat) {
            return FailAt(kw, "repeat range too large");
        }
        std::vector<Token> body;
        if (!BlockBody(kw, &body)) {
            return false;
        }
        // BlockBody dropped the closing end, so one is made up for each pass to stop the statement
        // loop where the body is over.
        Token close;
        close.type = Token::Type::Word;
        close.text = "end";
        close.line = kw.line;
        // With TO below FROM there are no passes, but the body has still been consumed. The 64-bit
        // counter lets the loop finish when TO is the largest 32-bit number.
        for (int64_t k = from; k <= to; ++k) {
            Token value;
            value.type = Token::Type::Number;
            value.text = std::to_string(k);
            value.line = kw.line;
            // Set as an ordinary variable and not restored, so after the loop it still holds the
            // last value.
            shared->vars[name.text] = {value};
            // The end is queued before the body because what is pushed back last is read first. In
            // the other order the pass would stop before its first statement.
            pending.push_back(close);
            Replay(body);
            // `statements` is the loop of the enclosing level, so a repeat accepts just what is
            // allowed around it. That loop leaves the end in place, and ExpectWordEnd takes it.
            if (!statements() || !ExpectWordEnd()) {
                return false;
            }
        }
        return true;
    }
    // The end of a replayed body; false at once after an earlier failure.
    bool ExpectWordEnd() { return error->empty() && ExpectWord("end"); }

    // --- top level --------------------------------------------------------
    bool TopStatements() {
        while (true) {
            const Token& t = Peek();
            // Peek expands variables and may fail in doing so; the token means nothing until the
            // error text is known to be empty.
            if (!error->empty()) {
                return false;
            }
            // The end is left for the caller: Repeat consumes it, while Run reports it as
            // unexpected.
            if (t.type == Token::Type::EndOfFile || IsRawWord(t, "end")) {
                return true;
            }
            if (t.type != Token::Type::Word) {
                return Fail("statement expected, found '" + t.text + "'");
            }
            bool ok = false;
            if (t.text == "define") {
                ok = Define();
            } else if (t.text == "repeat") {
                ok = Repeat([&]() { return TopStatements(); });
            } else if (t.text == "include") {
                ok = Include();
            } else if (t.text == "enemy") {
                ok = Enemy();
            } else if (t.text == "formation") {
                ok = FormationDef();
            } else if (t.text == "stage") {
                ok = Stage();
            } else {
                ok = Fail("'" + t.text + "' is not allowed here");
            }
            if (!ok) {
                return false;
            }
        }
    }

    bool Include() {
        Token kw = Take();
        Token name = Next();
        if (name.type != Token::Type::String) {
            return FailAt(name, "file name expected");
        }
        // The outermost file has depth 0, so 16 levels of include are accepted. A file that
        // includes itself ends here too.
        if (depth >= kMaxIncludeDepth) {
            return FailAt(kw, "includes nest too deeply");
        }
        // Relative to the including file, not to the main one. From "levels", including
        // "common/foes.txt" reads "levels/common/foes.txt", and includes inside that file start
        // from "levels/common".
        std::string path = baseDir + "/" + name.text;
        std::string text;
        if (!ReadTextFile(path, &text)) {
            return FailAt(kw, "cannot read " + path);
        }
        // A separate parser keeps this file's cursor untouched while the other is read; sharing
        // the error text lets a failure inside stop both.
        Parser sub(shared, error, depth + 1);
        return sub.Run(text, BaseName(name.text), DirOf(path));
    }

    // Presence flag after a header: "present N" (default 1).
    bool Presence(int32_t* present) {
        *present = 1;
        if (IsWord("present")) {
            Take();
            if (!Integer(present)) {
                return false;
            }
            // Zero is refused so that an empty slot has one spelling. Any other number is kept as
            // written, not reduced to 1.
            if (*present == 0) {
                return Fail("an empty slot is written 'none'");
            }
        }
        return true;
    }

    // enemy NAME [like OTHER] [present N] ... end   |   enemy none
    bool Enemy() {
        Token kw = Take();
        TemplateSlotDesc slot;
        if (IsWord("none")) {
            Take();
            // An empty slot still takes up an index, so the templates after it keep their numbers.
            slot.present = 0;
            shared->out->templates.push_back(slot);
            return true;
        }
        std::string name;
        if (!Name(&name)) {
            return false;
        }
        if (shared->templateSlots.count(name)) {
            return FailAt(kw, "enemy " + name + " is defined twice");
        }
        if (IsWord("like")) {
            Take();
            std::string base;
            if (!Name(&base)) {
                return false;
            }
            auto it = shared->templateSlots.find(base);
            if (it == shared->templateSlots.end()) {
                return FailAt(kw, "no enemy is named " + base);
            }
            // Copies the fields only. Presence is not inherited, and later changes to this enemy
            // leave the base as it was.
            slot.enemy = shared->out->templates[static_cast<size_t>(it->second)].enemy;
        }
        if (!Presence(&slot.present)) {
            return false;
        }
        while (!IsWord("end")) {
            if (!error->empty()) {
                return false;
            }
            if (Peek().type == Token::Type::EndOfFile) {
                return FailAt(kw, "'end' of enemy " + name + " expected");
            }
            if (!EnemyField(&slot.enemy)) {
                return false;
            }
        }
        Take();
        // The size before the push is the new slot's index: with two templates stored, it is 2. As
        // the name is entered only here, an enemy cannot be "like" itself.
        shared->templateSlots[name] = static_cast<int32_t>(shared->out->templates.size());
        shared->out->templates.push_back(slot);
        return true;
    }

    bool EnemyField(EnemyTemplateDesc* e) {
        // A copy, because `w` refers to its text and is still needed after the cursor moves on.
        Token t = Peek();
        if (t.type != Token::Type::Word) {
            return Fail("field name expected, found '" + t.text + "'");
        }
        const std::string& w = t.text;
        if (w == "define") {
            return Define();
        }
        Take();
        // pattern and weapon are also rows of the integer table, but that path accepts numbers
        // alone. They must be caught before the loops for names to work.
        if (w == "pattern") {
            return NamedInteger(kPatternNames, &e->movementPattern);
        }
        if (w == "weapon") {
            return NamedInteger(kWeaponNames, &e->weaponType);
        }
        if (w == "speed") {
            return Float(&e->ySpeed) && Float(&e->xSpeed);
        }
        if (w == "reach") {
            return Float(&e->leftReach) && Float(&e->rightReach);
        }
        if (w == "guns") {
            return IntList(&e->gunLayers);
        }
        for (const StageIntField& f : kStageIntFields) {
            if (w == f.keyword) {
                return Integer(&(e->*f.member));
            }
        }
        for (const StageFloatField& f : kStageFloatFields) {
            if (w == f.keyword) {
                return Float(&(e->*f.member));
            }
        }
        return FailAt(t, "'" + w + "' is not a field of an enemy");
    }

    // formation NAME PARAM... (on one line), then its body up to end.
    bool FormationDef() {
        Token kw = Take();
        Token name = Take();
        if (name.type != Token::Type::Word) {
            return FailAt(name, "name expected after formation");
        }
        if (shared->formations.count(name.text)) {
            return FailAt(kw, "formation " + name.text + " is defined twice");
        }
        Formation f;
        f.where = Where(kw.line);
        // Parameters are the plain words left on the name's line; the first word on a new line
        // already belongs to the body.
        while (RawPeek().type == Token::Type::Word && RawPeek().line == name.line &&
               RawPeek().expanded == name.expanded) {
            f.params.push_back(Take().text);
        }
        if (!BlockBody(kw, &f.body)) {
            return false;
        }
        shared->formations[name.text] = f;
        return true;
    }

    // --- stages -------------------------------------------------------------
    bool Stage() {
        Token kw = Take();
        StageDesc stage;
        if (IsWord("none")) {
            Take();
            stage.present = 0;
            shared->out->stages.push_back(stage);
            return true;
        }
        if (Peek().type == Token::Type::String) {
            Take();  // the stage's title, for the reader of the text
        }
        if (!Presence(&stage.present)) {
            return false;
        }
        // No boss until one is named.
        stage.bossIndex = -1;
        // `state` points at the local `stage`, so the stage may be moved into the output only once
        // its statements are done.
        StageState state;
        state.stage = &stage;
        if (!StageStatements(&state, 0)) {
            return false;
        }
        // StageStatements also returns true at the end of the file, so the end has to be checked
        // for here.
        if (!IsWord("end")) {
            return FailAt(kw, "'end' of stage expected");
        }
        Take();
        // An explicit count wins, even if it differs from the number of enemies listed.
        if (!state.countGiven) {
            stage.enemyCount = static_cast<int32_t>(stage.startX.size());
        }
        shared->out->stages.push_back(std::move(stage));
        return true;
    }

    // Statements of a stage or a formation body, up to an end (not taken).
    // `base` is the clock at which the formation started (0 in a stage).
    bool StageStatements(StageState* s, int64_t base) {
        while (true) {
            const Token& t = Peek();
            if (!error->empty()) {
                return false;
            }
            if (t.type == Token::Type::EndOfFile || IsRawWord(t, "end")) {
                return true;
            }
            if (t.type != Token::Type::Word) {
                return Fail("statement expected, found '" + t.text + "'");
            }
            if (!StageStatement(s, base)) {
                return false;
            }
        }
    }

    bool Ticks(int64_t* ticks) {
        int32_t v = 0;
        if (!Integer(&v)) {
            return false;
        }
        *ticks = v;
        return true;
    }

    bool SetClock(StageState* s, int64_t value) {
        // Callers add in 64 bits, so a sum that leaves the 32-bit range is caught here instead of
        // wrapping.
        if (value < INT32_MIN || value > INT32_MAX) {
            return Fail("the clock leaves the range of a tick");
        }
        s->clock = value;
        return true;
    }

    bool StageStatement(StageState* s, int64_t base) {
        Token t = Peek();
        const std::string& w = t.text;
        StageDesc& st = *s->stage;
        if (w == "define") {
            return Define();
        }
        if (w == "repeat") {
            // The clock runs on from pass to pass: from clock 0, three passes of a spawn followed
            // by "wait 20" enter at 0, 20 and 40. `base` stays the same, so "at" does not count
            // from the start of a pass.
            return Repeat([&]() { return StageStatements(s, base); });
        }
        if (w == "spawn") {
            return Spawn(s);
        }
        if (w == "at" || w == "wait") {
            Take();
            int64_t v = 0;
            if (!Ticks(&v)) {
                return false;
            }
            // "at" counts from the start of the formation, "wait" from the current clock. In a
            // formation called at 200, "at 30" gives 230 and a following "wait 30" gives 260.
            return SetClock(s, w == "at" ? base + v : s->clock + v);
        }
        // Looked up after the statements above but before the settings below, so a formation named
        // like a setting hides that setting.
        auto formation = shared->formations.find(w);
        if (formation != shared->formations.end()) {
            return Invoke(s, formation->second);
        }
        // The depth is needed as well as the base, since a formation called at clock 0 also has
        // base 0.
        if (base != 0 || formationDepth > 0) {
            // Stage settings belong to the stage, not to a formation.
            if (w == "background" || w == "bossindex" || w == "checkpoints" || w == "lists" ||
                w == "count" || w == "cursor" || w == "reserved1" || w == "reserved2") {
                return FailAt(t, "'" + w + "' belongs to the stage, not to a formation");
            }
        }
        Take();
        if (w == "background") {
            return Integer(&st.background);
        }
        if (w == "bossindex") {
            return Integer(&st.bossIndex);
        }
        if (w == "reserved1") {
            return Integer(&st.reserved1);
        }
        if (w == "reserved2") {
            return Integer(&st.reserved2);
        }
        if (w == "cursor") {
            return Integer(&st.checkpointCursor);
        }
        if (w == "count") {
            s->countGiven = true;
            return Integer(&st.enemyCount);
        }
        if (w == "checkpoints") {
            return IntList(&st.checkpoints);
        }
        if (w == "lists") {
            return RawLists(st);
        }
        return FailAt(t, "'" + w + "' is not a stage statement or a formation");
    }

    // lists templates [..] ticks [..] x [..] leaders [..]: the four enemy
    // lists as they stand, for data whose lists differ in length.
    bool RawLists(StageDesc& st) {
        const char* names[] = {"templates", "ticks", "x", "leaders"};
        // All four lists are required, in this order, and each replaces what earlier spawns put
        // there.
        for (const char* n : names) {
            if (!IsWord(n)) {
                return Fail(std::string("'") + n + "' expected");
            }
            Take();
            // Told apart by their first letters: x alone is the float list, "te" is templates, any
            // other t is ticks, and what remains is leaders.
            bool ok = n[0] == 'x'                  ? FloatList(&st.startX)
                      : n[0] == 't' && n[1] == 'e' ? IntList(&st.templateIndices)
                      : n[0] == 't'                ? IntList(&st.entryTicks)
                                                   : IntList(&st.leaderIndices);
            if (!ok) {
                return false;
            }
        }
        return true;
    }

    // spawn TEMPLATE X [as LABEL] [follows LABEL] [leader N] [checkpoint]
    //       [boss] [after N] [tick N]
    bool Spawn(StageState* s) {
        Token kw = Take();
        StageDesc& st = *s->stage;
        if (st.startX.size() >= kMaxEnemiesPerStage) {
            return FailAt(kw, "too many enemies in one stage");
        }
        int32_t slot = 0;
        const Token& t = Peek();
        // A word is looked up as an enemy's name; anything else is read as the slot number itself,
        // which also reaches slots that have no name.
        if (t.type == Token::Type::Word) {
            auto it = shared->templateSlots.find(t.text);
            if (it == shared->templateSlots.end()) {
                return Fail("no enemy is named " + t.text);
            }
            slot = it->second;
            Take();
        } else if (!Integer(&slot)) {
            return false;
        }
        float x = 0.0f;
        if (!Float(&x)) {
            return false;
        }
        // Position this enemy will have once pushed. Labels, checkpoints and the boss all store
        // it, so it must match the size of the lists before the push.
        const int32_t index = static_cast<int32_t>(st.startX.size());
        // Without "after" or "tick" the enemy enters at the current clock. No option here moves
        // that clock.
        int64_t tick = s->clock;
        // -1 stands for no leader.
        int32_t leader = -1;
        // Options may come in any order and repeat; for the leader and the tick the last one given
        // counts. The first word that is no option ends the spawn and is left for the next
        // statement.
        while (true) {
            if (!error->empty()) {
                return false;
            }
            if (IsWord("as")) {
                Take();
                std::string label;
                if (!Name(&label)) {
                    return false;
                }
                // Using a label again moves it to the newer enemy, so a repeat can chain each
                // enemy to the one before.
                s->labels[label] = index;
            } else if (IsWord("follows")) {
                Take();
                const Token at = Peek();
                std::string label;
                if (!Name(&label)) {
                    return false;
                }
                // Only enemies already read can be followed, because the label must be known by
                // now.
                auto it = s->labels.find(label);
                if (it == s->labels.end()) {
                    return FailAt(at, "no enemy is labelled " + label + " before this one");
                }
                leader = it->second;
            } else if (IsWord("leader")) {
                Take();
                if (!Integer(&leader)) {
                    return false;
                }
            } else if (IsWord("checkpoint")) {
                Take();
                st.checkpoints.push_back(index);
            } else if (IsWord("boss")) {
                Take();
                st.bossIndex = index;
            } else if (IsWord("after")) {
                Take();
                int64_t v = 0;
                if (!Ticks(&v)) {
                    return false;
                }
                // Relative to the clock: at 100, "after 15" enters at 115 and the next spawn still
                // starts from 100.
                tick = s->clock + v;
            } else if (IsWord("tick")) {
                Take();
                // Absolute within the stage; unlike "at", it ignores where a formation started.
                if (!Ticks(&tick)) {
                    return false;
                }
            } else {
                break;
            }
        }
        if (tick < INT32_MIN || tick > INT32_MAX) {
            return FailAt(kw, "entry tick out of range");
        }
        // The lists run in parallel, one entry each per enemy. They are extended together and only
        // after every option has been read, so a failed spawn leaves no partial row.
        st.templateIndices.push_back(slot);
        st.entryTicks.push_back(static_cast<int32_t>(tick));
        st.startX.push_back(x);
        st.leaderIndices.push_back(leader);
        return true;
    }

    // A formation's body with its parameters bound to the arguments that
    // follow its name; its clock starts at the stage's and is dropped after.
    bool Invoke(StageState* s, const Formation& f) {
        Token kw = Take();
        if (formationDepth >= kMaxFormationDepth) {
            return FailAt(kw, "formations nest too deeply");
        }
        std::map<std::string, std::vector<Token>> saved;
        std::vector<std::pair<std::string, std::vector<Token>>> bound;
        for (const std::string& p : f.params) {
            // The values stand on the formation's line.
            const Token& raw = RawPeek();
            // Checked on the raw token, before expansion, so a missing value is reported instead
            // of the next line's first word being taken for it.
            if (raw.type == Token::Type::EndOfFile || raw.line != kw.line ||
                raw.expanded != kw.expanded) {
                return FailAt(kw, "formation " + kw.text + " needs " +
                                      std::to_string(f.params.size()) + " values");
            }
            // Evaluated in the caller's setting and collected before any parameter is bound. An
            // argument that uses a variable with a parameter's name therefore sees the caller's
            // value.
            Token arg = Next();
            if (arg.type == Token::Type::EndOfFile || arg.type == Token::Type::Punct) {
                return FailAt(kw, "formation " + kw.text + " needs " +
                                      std::to_string(f.params.size()) + " values");
            }
            bound.push_back({p, {arg}});
        }
        for (auto& [name, value] : bound) {
            auto it = shared->vars.find(name);
            if (it != shared->vars.end()) {
                // Kept so that the caller's variable returns after the call; a parameter that hid
                // nothing is erased instead.
                saved[name] = it->second;
            }
            shared->vars[name] = value;
        }
        Token close;
        close.type = Token::Type::Word;
        close.text = "end";
        close.line = kw.line;
        // Same order as in Repeat: the end goes in first to be read last.
        pending.push_back(close);
        Replay(f.body);
        const int64_t clock = s->clock;
        ++formationDepth;
        // The clock at the call becomes the body's base, so its "at" statements count from there.
        bool ok = StageStatements(s, clock) && ExpectWordEnd();
        --formationDepth;
        // Time spent inside does not delay the stage: called at 200 with waits adding up to 90,
        // the stage goes on from 200.
        s->clock = clock;
        for (auto& [name, value] : bound) {
            auto it = saved.find(name);
            if (it != saved.end()) {
                shared->vars[name] = it->second;
            } else {
                shared->vars.erase(name);
            }
        }
        // Nested calls all pass through here on the way out. The check lets the innermost
        // formation add its name and keeps the outer ones from adding theirs.
        if (!ok && error->find("(in formation") == std::string::npos) {
            *error += " (in formation " + kw.text + " of " + f.where + ", called at " +
                      Where(kw.line) + ")";
        }
        return ok;
    }
};

}  // namespace

// Starts from an empty description and an empty error, so nothing of an earlier call shows
// through. On failure the half-filled description is emptied again and `error` holds the message;
// templates, variables and formations last for this call only.
bool ParseStageText(const std::string& text, const std::string& fileName,
                    const std::string& baseDir, StageFileDesc* out, std::string* error) {
    *out = StageFileDesc();
    error->clear();
    Shared shared;
    shared.out = out;
    Parser parser(&shared, error, 0);
    if (!parser.Run(text, fileName, baseDir)) {
        *out = StageFileDesc();
        return false;
    }
    return true;
}

// If the file cannot be read, the parser is not run and `out` keeps what it held. Otherwise the
// file's directory is passed on as the starting point for its includes.
bool ParseStageFile(const std::string& nativePath, StageFileDesc* out, std::string* error) {
    SourceFile file;
    return ReadSourceFile(nativePath, &file, error) &&
           ParseStageText(file.text, file.name, file.dir, out, error);
}

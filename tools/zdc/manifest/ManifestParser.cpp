// Parser of the collection manifest: statements, blocks, variables and
// repeats, building the collection description and the picture list.
#include <bit>

#include "manifest/Manifest.h"
#include "text/SourceFile.h"
#include "text/TokenCursor.h"
#include "text/Variables.h"

namespace {

// Recursive descent parser for one text. Each included file gets a Parser of its own that shares
// the manifest, the variable table and the error string, while the folder, the current sheet and
// the nesting depth belong to the single Parser. Methods return false once an error is set, and
// callers pass that straight up.
class Parser : public TokenCursor {
public:
    Parser(Manifest* m, VarTable* v, std::string* e, int d)
        : TokenCursor(e), out(m), vars(v), depth(d) {}

    // Statements also stops at an "end" that closes nothing. ExpectEnd then finds that word in
    // place of the end of the file and reports it.
    bool Run(const std::string& text, const std::string& fileName, const std::string& dir) {
        baseDir = dir;
        return Start(text, fileName) && Statements(Scope::Top) && ExpectEnd();
    }

private:
    // The block a statement stands in, which decides the keywords Statement accepts. Layers are
    // missing here because Layer reads its body with its own loop.
    enum class Scope { Top, Object, Animation };

    Manifest* out;
    VarTable* vars;
    int depth;
    std::string baseDir;
    // Running count handed to ExpandVariables on each call, so it covers the whole text. An
    // included file starts again from 0.
    int expansions = 0;

    // --- token stream -------------------------------------------------
    // An unknown variable is left in the stream as it stands.
    bool Expand() override { return ExpandVariables(*vars, false, 100000, &expansions); }
    bool ExpectEnd() {
        if (Peek().type != Token::Type::EndOfFile)
            return Fail("unexpected '" + Peek().text + "'");
        return true;
    }

    // --- values ---------------------------------------------------------
    bool String(std::string* s) {
        Token t = Next();
        if (t.type != Token::Type::String)
            return FailAt(t, "string expected");
        *s = InterpolateString(t.text, *vars);
        return true;
    }
    // A picture or generator name: a word, or a string that may use $VARS.
    bool Name(std::string* s) {
        Token t = Next();
        if (t.type == Token::Type::String) {
            *s = InterpolateString(t.text, *vars);
            return true;
        }
        if (t.type != Token::Type::Word)
            return FailAt(t, "name expected");
        *s = t.text;
        return true;
    }
    // Reads an expression, "bits N" or a plain number. The double is always filled on success. The
    // float goes to exact, which may be null when the caller has no use for it.
    bool Number(double* v, float* exact) {
        Token t = Next();
        if (t.type == Token::Type::Expr) {
            std::string e;
            if (!EvaluateExpression(t.text, *vars, v, &e))
                return FailAt(t, e);
            if (exact)
                *exact = static_cast<float>(*v);
            return true;
        }
        // Gives a float by its bit pattern, for values that decimal text may not carry, such as a
        // particular NaN. For example, "bits 1065353216" is 1.0. The pattern is read through
        // Integer, so it may itself be an expression.
        if (t.type == Token::Type::Word && t.text == "bits") {
            int32_t bits = 0;
            if (!Integer(&bits))
                return false;
            float f = std::bit_cast<float>(bits);
            *v = f;
            if (exact)
                *exact = f;
            return true;
        }
        if (t.type != Token::Type::Number)
            return FailAt(t, "number expected");
        // NumberValue fills the double and the float from the same text, so a plain number needs
        // no cast from double here.
        float f = 0;
        if (!NumberValue(t.text, v, &f))
            return FailAt(t, "bad number " + t.text);
        if (exact)
            *exact = f;
        return true;
    }
    bool Float(float* f) {
        double d = 0;
        return Number(&d, f);
    }
    bool Integer(int32_t* value) {
        // The line is copied before Number takes any tokens, so an error names the line where the
        // value began.
        const Token& at = Peek();
        int line = at.line;
        double d = 0;
        if (!Number(&d, nullptr))
            return false;
        return WholeNumber32(d, value) || FailAtLine(line, "whole number expected");
    }

    // --- statements -------------------------------------------------------
    bool Statements(Scope scope) {
        while (true) {
            const Token& t = Peek();
            // Only the top level may run to the end of the file. An object, an animation or a
            // repeat must be closed first.
            if (t.type == Token::Type::EndOfFile) {
                if (scope != Scope::Top)
                    return Fail("'end' expected");
                return true;
            }
            if (t.type != Token::Type::Word)
                return Fail("statement expected, found '" + t.text + "'");
            // The "end" stays in the stream. The method that opened the block takes it with
            // ExpectWord, which lets one loop serve every kind of block.
            if (t.text == "end")
                return true;
            if (!Statement(scope))
                return false;
        }
    }

    // Looks at the keyword without taking it; the method called for it takes it. The words define
    // and repeat are accepted in every scope, the others in just one.
    bool Statement(Scope scope) {
        Token t = Peek();
        const std::string& w = t.text;
        if (w == "define")
            return Define();
        if (w == "repeat")
            return Repeat(scope);
        if (scope == Scope::Top) {
            if (w == "include")
                return Include();
            if (w == "sheet")
                return Sheet();
            if (w == "label" || w == "art")
                return ArtDecl(w == "label");
            if (w == "pixfile")
                return PixFile();
            if (w == "object")
                return Object();
        } else if (scope == Scope::Object) {
            if (w == "animation")
                return Animation();
        } else if (w == "layer") {
            return Layer();
        }
        return Fail("'" + w + "' is not allowed here");
    }

    // Stores raw tokens under a name, replacing an earlier definition. A variable used in the body
    // is kept as a reference, not as the value it has at this point.
    bool Define() {
        Token kw = Take();
        Token name = Take();
        if (name.type != Token::Type::Word)
            return FailAt(name, "name expected after define");
        std::vector<Token> body;
        // True while the next token belongs to the line of the define. Line numbers alone do not
        // settle it: the "end" that Repeat adds carries the line of the repeat, and is told apart
        // by its expanded mark.
        auto sameLine = [&]() {
            const Token& t = RawPeek();
            return t.type != Token::Type::EndOfFile && t.line == kw.line &&
                   t.expanded == kw.expanded;
        };
        // Nothing after the name means the block form, so an empty variable is written as a define
        // and an "enddef" with nothing between them.
        if (!sameLine()) {
            // A block: every token up to "enddef".
            while (!(RawPeek().type == Token::Type::Word && RawPeek().text == "enddef")) {
                if (RawPeek().type == Token::Type::EndOfFile)
                    return FailAt(kw, "'enddef' expected");
                body.push_back(Take());
            }
            Take();
        }
        // The one-line form. The inner loop takes the rest of the line, after which sameLine is
        // false, so the outer loop runs at most once. A block that gave tokens skips it.
        while (body.empty() && sameLine()) {
            while (sameLine())
                body.push_back(Take());
        }
        (*vars)[name.text] = body;
        return true;
    }

    // repeat NAME FROM TO <statements> end: the statements once for each
    // whole number from FROM to TO, with $NAME set to it. The body is taken
    // as raw tokens (blocks balanced), then replayed for each value.
    bool Repeat(Scope scope) {
        Token kw = Take();
        Token name = Take();
        if (name.type != Token::Type::Word)
            return FailAt(name, "name expected after repeat");
        int32_t from = 0, to = 0;
        if (!Integer(&from) || !Integer(&to))
            return false;
        // The difference is taken in 64 bits because two 32-bit ends can lie further apart than 32
        // bits hold. A range from 0 to 10000 still passes and makes 10001 rounds.
        if (to - int64_t(from) > 10000)
            return FailAt(kw, "repeat range too large");
        std::vector<Token> body;
        // Counts the blocks opened inside the body, so that an inner "end" is not taken for the
        // one that closes this repeat.
        int nesting = 0;
        while (true) {
            const Token& t = RawPeek();
            if (t.type == Token::Type::EndOfFile)
                return FailAt(kw, "'end' of repeat expected");
            // At nesting 0 this is the end of the repeat itself. It is taken but not stored,
            // because each round gets an end of its own below.
            if (IsRawWord(t, "end")) {
                if (nesting == 0) {
                    Take();
                    break;
                }
                --nesting;
            } else if (IsRawWord(t, "animation") || IsRawWord(t, "repeat")) {
                ++nesting;
            } else if (IsRawWord(t, "layer") && !IsRawWord(RawPeekAt(1), "none")) {
                ++nesting;
            } else if (IsRawWord(t, "object") && !IsRawWord(RawPeekAt(2), "none")) {
                ++nesting;
            } else if (IsRawWord(t, "define") && RawPeekAt(2).line != t.line) {
                // A block definition: copy it whole, its ends are its own.
                while (!IsRawWord(RawPeek(), "enddef")) {
                    if (RawPeek().type == Token::Type::EndOfFile)
                        return FailAt(t, "'enddef' expected");
                    body.push_back(Take());
                }
            }
            body.push_back(Take());
        }
        // An "end" made up for each round. Statements stops at it, and ExpectWord takes it before
        // the next round starts.
        Token close;
        close.type = Token::Type::Word;
        close.text = "end";
        close.line = kw.line;
        close.expanded = true;
        for (int32_t k = from; k <= to; ++k) {
            Token value;
            value.type = Token::Type::Number;
            value.text = std::to_string(k);
            (*vars)[name.text] = {value};
            // The end goes into pending before the body, although it is read after it: what is
            // added last is read first. Swapping these two lines would close the round before its
            // body.
            pending.push_back(close);
            Replay(body);
            // The body runs in the scope the repeat stands in, so a repeat inside an object can
            // make animations but not layers directly.
            if (!Statements(scope) || !ExpectWord("end"))
                return false;
        }
        return true;
    }

    // Parses another file at this point, as if its statements stood here. What it defines stays
    // known afterwards, because the variable table is shared.
    bool Include() {
        Take();
        std::string name;
        if (!String(&name))
            return false;
        // The first text has depth 0. An include is still accepted at depth 16 and refused at 17,
        // which also stops a file that includes itself.
        if (depth > 16)
            return Fail("includes nest too deeply");
        // Names are relative to the folder of the file that holds the include, not to that of the
        // first file. The new Parser gets the folder of the file it reads for the same reason.
        std::string path = baseDir + "/" + name;
        std::string text;
        if (!ReadTextFile(path, &text))
            return Fail("cannot read " + path);
        Parser sub(out, vars, error, depth + 1);
        return sub.Run(text, name.find('/') == std::string::npos ? name : BaseName(name),
                       DirOf(path));
    }

    // Sheet that new picture declarations go to. Every Parser starts with "main", so an included
    // file neither takes over the sheet of its includer nor changes it.
    std::string currentSheet = "main";

    bool Sheet() {
        Take();
        if (!String(&currentSheet))
            return false;
        // The width is optional, and a sheet may be selected again without it. If several widths
        // are given for one sheet, the last one counts.
        if (IsWord("width")) {
            Take();
            int32_t w = 0;
            if (!Integer(&w))
                return false;
            out->sheetWidths[currentSheet] = w;
        }
        return true;
    }

    // label NAME "text" STYLE [key value]...   (all on one line)
    // art NAME GENERATOR [key value]...
    bool ArtDecl(bool label) {
        // The line of this keyword marks where the parameters stop, and it is also the place
        // recorded for later messages.
        Token kw = Take();
        PictureDecl d;
        d.kind = label ? PictureDecl::Kind::Label : PictureDecl::Kind::Art;
        d.where = Where(kw.line);
        d.sheet = currentSheet;
        if (!Name(&d.name))
            return false;
        if (label && !String(&d.text))
            return false;
        if (!Name(&d.generator))
            return false;
        // Takes key and value pairs until the next token is not a word on the keyword's line.
        // Without the line test, the keyword of the following statement would be read as another
        // key.
        while (true) {
            const Token& t = Peek();
            if (t.type != Token::Type::Word || t.line != kw.line)
                break;
            std::string key = Take().text;
            ArtParam p;
            const Token& v = Peek();
            if (v.type == Token::Type::String) {
                p.isText = true;
                if (!String(&p.text))
                    return false;
            } else if (v.type == Token::Type::Word) {
                p.isText = true;
                p.text = Take().text;
            } else if (!Number(&p.number, nullptr)) {
                return false;
            }
            // A key given twice keeps its last value.
            d.params[key] = p;
        }
        out->pictures.push_back(d);
        return true;
    }

    // Records only the path, built from this file's folder, and the sheet. The file is not opened
    // here.
    bool PixFile() {
        Token kw = Take();
        PictureDecl d;
        d.kind = PictureDecl::Kind::PixFile;
        d.where = Where(kw.line);
        d.sheet = currentSheet;
        std::string name;
        if (!String(&name))
            return false;
        d.text = baseDir + "/" + name;
        out->pictures.push_back(d);
        return true;
    }

    // Raw presence value: "present N" (absent: 1).
    bool Presence(int32_t* present) {
        *present = 1;
        if (IsWord("present")) {
            Take();
            return Integer(present);
        }
        return true;
    }

    // How an object or a layer starts: "none" (absent; *named false) or
    // [present N] "name".
    template <typename Desc>
    bool Head(Desc* d, const char* what, bool* named) {
        *named = false;
        // Nothing may follow "none". With named left false, the callers do not look for a body or
        // an "end".
        if (IsWord("none")) {
            Take();
            d->present = 0;
            return true;
        }
        if (!Presence(&d->present))
            return false;
        // Zero is refused so that absence has a single spelling, the one that also tells the
        // caller there is no body.
        if (d->present == 0)
            return Fail(std::string("an absent ") + what + " is written 'none'");
        std::string name;
        if (!String(&name))
            return false;
        d->name = String8(name);
        *named = true;
        return true;
    }

    bool Object() {
        Take();
        int32_t index = 0;
        if (!Integer(&index))
            return false;
        auto& objects = out->collection.objects;
        // Objects must come in rising order, and a number already passed is an error. Negative
        // numbers fail the first test as well, because the list size is at least 0.
        if (index < static_cast<int32_t>(objects.size()) || index > 100000) {
            return Fail("object " + std::to_string(index) + " is out of order (next is " +
                        std::to_string(objects.size()) + ")");
        }
        // Numbers left out become absent objects. With two objects read so far, "object 5" adds
        // absent ones at 2, 3 and 4 and then takes place 5.
        while (static_cast<int32_t>(objects.size()) < index) {
            ObjectDesc empty;
            empty.present = 0;
            objects.push_back(empty);
        }
        ObjectDesc o;
        bool named = false;
        if (!Head(&o, "object", &named))
            return false;
        // The object joins the list before its body is read, because Animation and Layer add to
        // the last object in it.
        objects.push_back(o);
        return !named || (Statements(Scope::Object) && ExpectWord("end"));
    }

    bool Animation() {
        Take();
        AnimationDesc a;
        std::string name;
        if (!String(&name))
            return false;
        a.name = String8(name);
        // Added before the body is read, since Layer looks for its animation at the back of this
        // list.
        out->collection.objects.back().animations.push_back(a);
        return Statements(Scope::Animation) && ExpectWord("end");
    }

    static ::String String8(const std::string& s) {
        ::String r;
        r.AppendBytes(s.data(), static_cast<int>(s.size()));
        return r;
    }

    // The layer being read is the last one of the last animation of the last object. This holds
    // only while Layer runs, after it has added its entry.
    LayerDesc& CurrentLayer() {
        return out->collection.objects.back().animations.back().layers.back();
    }

    bool Layer() {
        Take();
        auto& layers = out->collection.objects.back().animations.back().layers;
        LayerDesc l;
        bool named = false;
        if (!Head(&l, "layer", &named))
            return false;
        // Added while still empty; the track methods fill it in place through CurrentLayer.
        layers.push_back(l);
        if (!named)
            return true;
        // Only tracks and definitions may stand in a layer, so a repeat is refused here. A second
        // track of the same kind adds its keys to those of the first.
        while (!IsWord("end")) {
            if (Peek().type == Token::Type::EndOfFile)
                return Fail("'end' expected");
            if (IsWord("pictures")) {
                if (!PictureTrack())
                    return false;
            } else if (IsWord("positions")) {
                if (!PositionTrack())
                    return false;
            } else if (IsWord("opacity")) {
                if (!OpacityTrack())
                    return false;
            } else if (IsWord("define")) {
                if (!Define())
                    return false;
            } else {
                return Fail("pictures, positions, opacity or end expected");
            }
        }
        Take();
        return true;
    }

    // Flags after a track keyword: loop[=N], interpolate[=N].
    bool Flags(int32_t* loop, int32_t* interpolate) {
        // Flags may come in either order, and the loop ends at the first token that is not one.
        // The word "loop" alone gives 1, "loop=3" gives 3, and a flag not written leaves its field
        // alone.
        while (true) {
            int32_t* target = nullptr;
            if (IsWord("loop"))
                target = loop;
            // Pictures have no interpolation and pass null. The word is then left in the stream,
            // where KeyList refuses it because it expects a bracket.
            if (interpolate && IsWord("interpolate"))
                target = interpolate;
            if (!target)
                return true;
            Take();
            *target = 1;
            if (IsPunct("=")) {
                Take();
                if (!Integer(target))
                    return false;
            }
        }
    }

    // Either "[t v t v ...]" or "times [t ...] values [v ...]".
    template <typename ValueFn>
    bool KeyList(std::vector<float>* times, ValueFn value) {
        // The separate form allows lists of different length, so the counts are not compared. The
        // value callback reads one value and appends it to the layer itself. None of these loops
        // tests for the end of the file: they count on Float and the callback failing there.
        if (IsWord("times")) {
            Take();
            if (!ExpectPunct("["))
                return false;
            while (!IsPunct("]")) {
                float t = 0;
                if (!Float(&t))
                    return false;
                times->push_back(t);
            }
            Take();
            if (!ExpectWord("values") || !ExpectPunct("["))
                return false;
            while (!IsPunct("]")) {
                if (!value())
                    return false;
            }
            Take();
            return true;
        }
        if (!ExpectPunct("["))
            return false;
        while (!IsPunct("]")) {
            float t = 0;
            if (!Float(&t))
                return false;
            times->push_back(t);
            // Catches a list such as "[0 none 5]", whose last time has no value, with a clearer
            // message than the callback would give.
            if (IsPunct("]"))
                return Fail("a value must follow each time");
            if (!value())
                return false;
        }
        Take();
        return true;
    }

    bool PictureTrack() {
        Take();
        LayerDesc& l = CurrentLayer();
        if (!Flags(&l.loopPictures, nullptr))
            return false;
        return KeyList(&l.pictureTimes, [&]() { return PictureValue(); });
    }

    // Reads one picture and appends it to the current layer: "none", a reference to a declared
    // picture, or a full bitmap description.
    bool PictureValue() {
        LayerDesc& l = CurrentLayer();
        PictureDesc p;
        if (IsWord("none")) {
            Take();
            p.present = 0;
            l.pictures.push_back(p);
            return true;
        }
        if (!Presence(&p.present))
            return false;
        const Token& t = Peek();
        // A reference adds a picture with no bitmap name yet and notes in uses where it stands.
        // Places are kept as indices because these lists still grow, which would make pointers
        // stale.
        if (t.type == Token::Type::PicRef) {
            Token ref = Take();
            auto& objects = out->collection.objects;
            PictureUse use;
            use.object = objects.size() - 1;
            use.animation = objects.back().animations.size() - 1;
            use.layer = objects.back().animations.back().layers.size() - 1;
            // The size before the push is the index the picture is about to get, so the push has
            // to stay below this line.
            use.picture = l.pictures.size();
            use.name = InterpolateString(ref.text, *vars);
            use.where = Where(ref.line);
            out->uses.push_back(use);
            l.pictures.push_back(p);
            return true;
        }
        // (bitmap "NAME" key K transparent T [rect L T R B | rectflag N])
        if (!ExpectPunct("(") || !ExpectWord("bitmap"))
            return false;
        std::string name;
        if (!String(&name))
            return false;
        p.bitmap = String8(name);
        // The fields may come in any order, and those left out keep the defaults of PictureDesc.
        while (!IsPunct(")")) {
            if (IsWord("key")) {
                Take();
                int32_t k = 0;
                if (!Integer(&k))
                    return false;
                // Integer gives a signed value and the cast keeps its bits, so -1 becomes
                // 0xFFFFFFFF.
                p.colorKey = static_cast<uint32_t>(k);
            } else if (IsWord("transparent")) {
                Take();
                if (!Integer(&p.transparent))
                    return false;
            } else if (IsWord("rect")) {
                Take();
                p.subRectFlag = 1;
                if (!Integer(&p.left) || !Integer(&p.top) || !Integer(&p.right) ||
                    !Integer(&p.bottom)) {
                    return false;
                }
            } else if (IsWord("rectflag")) {
                Take();
                if (!Integer(&p.subRectFlag))
                    return false;
                // Flag 1 promises four coordinates, which only "rect" reads.
                if (p.subRectFlag == 1)
                    return Fail("rectflag 1 is written as rect");
            } else {
                return Fail("key, transparent, rect, rectflag or ')' expected");
            }
        }
        Take();
        l.pictures.push_back(p);
        return true;
    }

    bool PositionTrack() {
        Take();
        LayerDesc& l = CurrentLayer();
        if (!Flags(&l.loopPositions, &l.interpolatePositions))
            return false;
        // Each value is "none" or a pair in round brackets, with an optional presence in front. It
        // is appended only after it has been read completely.
        return KeyList(&l.positionTimes, [&]() {
            PositionDesc p;
            if (IsWord("none")) {
                Take();
                p.present = 0;
            } else {
                if (!Presence(&p.present))
                    return false;
                if (!ExpectPunct("(") || !Float(&p.x) || !ExpectPunct(",") || !Float(&p.y) ||
                    !ExpectPunct(")")) {
                    return false;
                }
            }
            CurrentLayer().positions.push_back(p);
            return true;
        });
    }

    bool OpacityTrack() {
        Take();
        LayerDesc& l = CurrentLayer();
        if (!Flags(&l.loopOpacity, &l.interpolateOpacity))
            return false;
        return KeyList(&l.opacityTimes, [&]() {
            OpacityDesc o;
            if (IsWord("none")) {
                Take();
                o.present = 0;
            } else {
                // The value has no brackets, so two numbers can follow each other: "present 2 0.5"
                // means presence 2 and opacity 0.5.
                if (!Presence(&o.present))
                    return false;
                if (!Float(&o.value))
                    return false;
            }
            CurrentLayer().opacities.push_back(o);
            return true;
        });
    }
};

}  // namespace

// Clears the result and the error first, so after a failure out may hold the part read so far.
// Definitions made in the text go into a local table and do not reach the caller's vars.
bool ParseManifestText(const std::string& text, const std::string& fileName,
                       const std::string& baseDir, const ManifestVars& vars, Manifest* out,
                       std::string* error) {
    *out = Manifest();
    error->clear();
    VarTable table;
    for (const auto& [name, value] : vars) {
        std::vector<Token> tokens;
        std::string e;
        if (!Tokenize(value, &tokens, &e)) {
            *error = "variable " + name + ": " + e;
            return false;
        }
        // Left in place, this token would look like the end of the manifest wherever the variable
        // is used.
        tokens.pop_back();  // end of file
        table[name] = tokens;
    }
    Parser parser(out, &table, error, 0);
    return parser.Run(text, fileName, baseDir);
}

bool ParseManifestFile(const std::string& nativePath, const ManifestVars& vars, Manifest* out,
                       std::string* error) {
    // If the file cannot be read, the parser does not run and out keeps its old content.
    SourceFile file;
    return ReadSourceFile(nativePath, &file, error) &&
           ParseManifestText(file.text, file.name, file.dir, vars, out, error);
}

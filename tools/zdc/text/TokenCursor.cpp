// The token cursor of the text compilers.
#include "text/TokenCursor.h"

// Hands out the tokens of one source, replayed ones first. Start must succeed or fail before
// anything is read, since either way it leaves an EndOfFile token last. Replay puts tokens on
// pending, a stack whose back is read next, and Take empties it before moving pos. ExpandVariables
// swaps a variable for its definition through both, again while the result begins with a variable.
bool TokenCursor::Start(const std::string& text, const std::string& fileName, Syntax syntax) {
    file = fileName;
    pos = 0;
    pending.clear();
    std::string lexError;
    if (!Tokenize(text, &tokens, &lexError, syntax)) {
        *error = file + ":" + lexError;
        tokens.assign(1, Token{});  // the end of the file, so the cursor stays valid
        return false;
    }
    return true;
}

const Token& TokenCursor::RawPeekAt(size_t k) const {
    if (k < pending.size()) {
        return pending[pending.size() - 1 - k];
    }
    size_t i = pos + (k - pending.size());
    // Looking past the end gives the EndOfFile token.
    return i < tokens.size() ? tokens[i] : tokens.back();
}

Token TokenCursor::Take() {
    if (!pending.empty()) {
        Token t = pending.back();
        pending.pop_back();
        return t;
    }
    Token t = tokens[pos];
    // pos never passes the EndOfFile token, so RawPeek can index without a check.
    if (t.type != Token::Type::EndOfFile) {
        ++pos;
    }
    return t;
}

void TokenCursor::Replay(const std::vector<Token>& body) {
    // Pushed backwards: for A B, A ends up at the back and is read first.
    for (auto r = body.rbegin(); r != body.rend(); ++r) {
        Token copy = *r;
        copy.expanded = true;
        pending.push_back(copy);
    }
}

bool TokenCursor::ExpandVariables(const VarTable& vars, bool strict, int limit, int* expansions) {
    while (RawPeek().type == Token::Type::Var) {
        auto it = vars.find(RawPeek().text);
        if (it == vars.end()) {
            return !strict || Fail("undefined variable $" + RawPeek().text);
        }
        // Stops a definition that leads back to itself.
        if (++*expansions > limit) {
            return !strict || Fail("variables expand too often");
        }
        std::vector<Token> body = it->second;
        Take();
        Replay(body);
    }
    return true;
}

bool TokenCursor::Fail(const std::string& message) {
    if (error->empty()) {
        *error = Where(RawPeek().line) + ": " + message;
    }
    return false;
}

bool TokenCursor::FailAtLine(int line, const std::string& message) {
    if (error->empty()) {
        *error = Where(line) + ": " + message;
    }
    return false;
}

bool TokenCursor::ExpectPunct(const char* p) {
    if (!IsPunct(p)) {
        return Fail(std::string("'") + p + "' expected");
    }
    Take();
    return true;
}

bool TokenCursor::ExpectWord(const char* w) {
    if (!IsWord(w)) {
        return Fail(std::string("'") + w + "' expected");
    }
    Take();
    return true;
}

bool LineCursor::NextLine(SourceLine* out) {
    out->words.clear();
    if (RawPeek().type == Token::Type::EndOfFile) {
        return false;
    }
    out->line = RawPeek().line;
    // EndOfFile is tested separately because it can share the last line's number.
    while (RawPeek().type != Token::Type::EndOfFile && RawPeek().line == out->line) {
        out->words.push_back(Take().text);
    }
    return true;
}

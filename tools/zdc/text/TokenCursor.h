// The cursor every text compiler reads its source through: the tokens of
// one file, tokens queued for replay by variables and repeats, and errors
// that name the file and the line; and its form for the line-based
// languages, which reads a line of words at a time. Internal to the
// compilers.
#pragma once

#include <string>
#include <vector>

#include "text/Lexer.h"
#include "text/Variables.h"

class TokenCursor {
public:
    virtual ~TokenCursor() = default;

protected:
    // Errors go to *errorOut, which must outlive the cursor; only the first
    // one is kept.
    explicit TokenCursor(std::string* errorOut) : error(errorOut) {}

    // Tokenizes the text of fileName by the language's rules. False, with
    // the error set, on a malformed token.
    bool Start(const std::string& text, const std::string& fileName,
               Syntax syntax = Syntax::Manifest);

    // The next token without expanding variables.
    const Token& RawPeek() const { return pending.empty() ? tokens[pos] : pending.back(); }
    // The k-th raw token ahead (0 is RawPeek), without expanding variables.
    const Token& RawPeekAt(size_t k) const;
    // Takes the next raw token; the end of the file stays.
    Token Take();
    // Queues tokens to be read next, in their order, marked as expanded.
    void Replay(const std::vector<Token>& body);
    // Expands the variables at the head of the stream. Each compiler
    // decides what an unknown variable means; false after a failure. A
    // language without variables has nothing to expand.
    virtual bool Expand() { return true; }
    // Replays the definitions of the variables at the head of the stream,
    // counting each in *expansions. A variable without a definition, or one
    // past `limit` expansions, stays in the stream as it stands, or with
    // `strict` is an error.
    bool ExpandVariables(const VarTable& vars, bool strict, int limit, int* expansions);
    const Token& Peek() {
        Expand();
        return RawPeek();
    }
    Token Next() {
        Expand();
        return Take();
    }

    // "file:line".
    std::string Where(int line) const { return file + ":" + std::to_string(line); }
    // Keep the first error, at the next token, at t or at a line; always
    // false.
    bool Fail(const std::string& message);
    bool FailAt(const Token& t, const std::string& message) { return FailAtLine(t.line, message); }
    bool FailAtLine(int line, const std::string& message);

    static bool IsRawWord(const Token& t, const char* w) {
        return t.type == Token::Type::Word && t.text == w;
    }
    bool IsWord(const char* w) { return IsRawWord(Peek(), w); }
    bool IsPunct(const char* p) {
        const Token& t = Peek();
        return t.type == Token::Type::Punct && t.text == p;
    }
    // Takes the expected token; otherwise fails with "'p' expected".
    bool ExpectPunct(const char* p);
    bool ExpectWord(const char* w);

    std::string* error;
    std::string file;
    std::vector<Token> tokens;
    size_t pos = 0;
    std::vector<Token> pending;  // replayed and expanded tokens, next one last
};

// The words of one line and where it is.
struct SourceLine {
    std::vector<std::string> words;
    int line = 0;
};

// A cursor over a line-based language (scores, patches, pixel art), which
// has no variables: its text a line of words at a time.
class LineCursor : public TokenCursor {
public:
    // Errors go to *errorOut, as for every cursor.
    explicit LineCursor(std::string* errorOut) : TokenCursor(errorOut) {}

    using TokenCursor::FailAtLine;
    using TokenCursor::Start;
    using TokenCursor::Where;

    // The next line that has words; false at the end of the file.
    bool NextLine(SourceLine* out);
};

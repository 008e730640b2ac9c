// What the text compilers share: reading a source file, naming its folder
// and comparing file names, and the cursor they parse tokens from (raw
// tokens of one file, tokens queued for replay by variables and repeats,
// and errors that name the file and the line). Internal to the compilers.
#pragma once

#include <string>
#include <vector>

#include "text/Lexer.h"

// The whole file at a native path; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string* text);
// The folder of a native path ("." for a bare name) and its last component.
std::string DirOf(const std::string& path);
std::string BaseName(const std::string& path);
// A file name in lower case (ASCII), for comparing names the way the game's
// file system does: without case.
std::string LowerName(std::string name);

class TokenCursor {
public:
    virtual ~TokenCursor() = default;

protected:
    // Errors go to *errorOut, which must outlive the cursor; only the first
    // one is kept.
    explicit TokenCursor(std::string* errorOut) : error(errorOut) {}

    // Tokenizes the text of fileName. False, with the error set, on a
    // malformed token.
    bool Start(const std::string& text, const std::string& fileName);

    // The next token without expanding variables.
    const Token& RawPeek() const { return pending.empty() ? tokens[pos] : pending.back(); }
    // The k-th raw token ahead (0 is RawPeek), without expanding variables.
    const Token& RawPeekAt(size_t k) const;
    // Takes the next raw token; the end of the file stays.
    Token Take();
    // Queues tokens to be read next, in their order, marked as expanded.
    void Replay(const std::vector<Token>& body);
    // Expands the variables at the head of the stream. Each compiler
    // decides what an unknown variable means; false after a failure.
    virtual bool Expand() = 0;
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
    // Keep the first error, at the next token or at t; always false.
    bool Fail(const std::string& message);
    bool FailAt(const Token& t, const std::string& message);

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

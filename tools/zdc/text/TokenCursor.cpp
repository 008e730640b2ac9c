// Source files of the text compilers and the token cursor they parse from.
#include "text/TokenCursor.h"

#include <cctype>
#include <fstream>
#include <sstream>

bool ReadTextFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

std::string DirOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LowerName(std::string name) {
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

bool TokenCursor::Start(const std::string& text, const std::string& fileName) {
    file = fileName;
    std::string lexError;
    if (!Tokenize(text, &tokens, &lexError)) {
        *error = file + ":" + lexError;
        return false;
    }
    return true;
}

const Token& TokenCursor::RawPeekAt(size_t k) const {
    if (k < pending.size()) {
        return pending[pending.size() - 1 - k];
    }
    size_t i = pos + (k - pending.size());
    return i < tokens.size() ? tokens[i] : tokens.back();
}

Token TokenCursor::Take() {
    if (!pending.empty()) {
        Token t = pending.back();
        pending.pop_back();
        return t;
    }
    Token t = tokens[pos];
    if (t.type != Token::Type::EndOfFile) {
        ++pos;
    }
    return t;
}

void TokenCursor::Replay(const std::vector<Token>& body) {
    for (auto r = body.rbegin(); r != body.rend(); ++r) {
        Token copy = *r;
        copy.expanded = true;
        pending.push_back(copy);
    }
}

bool TokenCursor::Fail(const std::string& message) {
    if (error->empty()) {
        *error = Where(RawPeek().line) + ": " + message;
    }
    return false;
}

bool TokenCursor::FailAt(const Token& t, const std::string& message) {
    if (error->empty()) {
        *error = Where(t.line) + ": " + message;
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

// Reading the text compilers' source files and handling their names.
#include "text/SourceFile.h"

#include <cctype>
#include <fstream>
#include <sstream>

// Reads source files whole and splits their paths at the last '/'. ReadSourceFile combines the
// helpers, setting the name and folder only once the text has been read.
bool ReadTextFile(const std::string& path, std::string* text) {
    // Binary mode keeps line endings as they are in the file.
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
    // art/cat.txt gives art.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LowerName(std::string name) {
    for (char& c : name) {
        // tolower is undefined for a negative char, hence the cast through unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

bool ReadSourceFile(const std::string& nativePath, SourceFile* file, std::string* error) {
    if (!ReadTextFile(nativePath, &file->text)) {
        *error = "cannot read " + nativePath;
        return false;
    }
    file->name = BaseName(nativePath);
    file->dir = DirOf(nativePath);
    return true;
}

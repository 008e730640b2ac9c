// The source files of the text compilers: reading one whole, naming its
// folder and its name for messages, and comparing file names.
#pragma once

#include <string>

// The whole file at a native path; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string* text);
// The folder of a native path ("." for a bare name) and its last component.
std::string DirOf(const std::string& path);
std::string BaseName(const std::string& path);
// A file name in lower case (ASCII), for comparing names the way the game's
// file system does: without case.
std::string LowerName(std::string name);

// A source file read whole, with the name its messages give ("name:line")
// and the folder the files it names are found in.
struct SourceFile {
    std::string text;
    std::string name;
    std::string dir;
};
// Reads the file at a native path. False with *error "cannot read PATH".
bool ReadSourceFile(const std::string& nativePath, SourceFile* file, std::string* error);

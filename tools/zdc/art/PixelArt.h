// Pixel-art source files (*.pix): a palette of one-character codes and a
// character grid per picture. The format is described in assets/README.md.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "art/Image.h"

struct NamedImage {
    std::string name;
    Image image;
};

// Reads every picture of a .pix file. False with "file:line: message".
bool ParsePixText(const std::string& text, const std::string& fileName,
                  std::vector<NamedImage>* out, std::string* error);
bool ParsePixFile(const std::string& nativePath, std::vector<NamedImage>* out, std::string* error);

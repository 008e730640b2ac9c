// zdc icons: the program's icon, the player's fighter as the game draws it
// (entry 0 of a built sprite collection, its first animation at time 0),
// written as the PNGs of a desktop icon theme and as a C++ header holding
// the window's icon.
#pragma once

#include <string>

#include "art/Image.h"

// The sizes, in pixels, the icon theme gets.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
// The size of the window's icon.
inline constexpr int kWindowIconSize = 64;

struct IconOptions {
    std::string dataDir;     // a built Data folder (native path)
    std::string outDir;      // gets hicolor/<n>x<n>/apps/<name>.png
    std::string name;        // the icon's name in the theme
    std::string smallArt;    // when set, a pixel-art file whose first picture is drawn for
                             // the sizes the fighter does not fit, instead of the fighter
                             // reduced
    std::string headerPath;  // when set, gets the window icon as a C++ header
};

// The art on a transparent square of size x size pixels: magnified by the
// largest whole factor that fits, or, when it does not fit, reduced by the
// smallest whole factor that makes it fit (each pixel the top-left one of
// its block), and centred.
Image FitIcon(const Image& art, int size);

// Draws entry 0's first animation from the collection in dataDir, cropped to
// its bounds; pixels it leaves untouched are transparent.
bool DrawShipIcon(const std::string& dataDir, Image* art, std::string* error);

bool WriteIcons(const IconOptions& options, std::string* error);

// The program's icons, drawn from the built collection with the game's own
// sprite code.
#include "Icons.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "art/PixelArt.h"
#include "Preview.h"
#include "gfx/Draw.h"
#include "gfx/Gf2D.h"
#include "sprite/BitmapCache.h"
#include "sprite/SpriteCollection.h"

namespace fs = std::filesystem;

namespace {

// Entry 0 drawn over a ground of one colour, at the animation's bounds.
bool DrawOver(SpriteAnimation& animation, const Rect& bounds, Color ground, Surface* out) {
    Gf2D display;
    if (!display.backBuffer.Create(bounds.Width(), bounds.Height()) ||
        !display.backBuffer.CreateGC()) {
        return false;
    }
    FillAll(display.backBuffer.GetGC(), ground);
    animation.Draw(display, Vec2(float(-bounds.Left()), float(-bounds.Top())), 0.0f);
    if (!out->Create(bounds.Width(), bounds.Height())) {
        return false;
    }
    for (int y = 0; y < out->Height(); ++y) {
        std::copy_n(display.backBuffer.Row(y), out->Width(), out->Row(y));
    }
    return true;
}

bool SaveHeader(const Image& icon, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "// The window's icon, " << icon.width << " x " << icon.height
        << " pixels, 0xAARRGGBB, top row first.\n"
           "// Written by zdc icons from the built sprite collection: do not edit.\n"
           "#pragma once\n\n#include <cstdint>\n\nnamespace windowicon {\n\n"
           "inline constexpr int kWidth = "
        << icon.width << ";\ninline constexpr int kHeight = " << icon.height
        << ";\ninline constexpr uint32_t kPixels[] = {";
    char word[16];
    for (size_t i = 0; i < icon.pixels.size(); ++i) {
        std::snprintf(word, sizeof word, "0x%08X,", unsigned(icon.pixels[i]));
        out << (i % 8 == 0 ? "\n    " : " ") << word;
    }
    out << "\n};\n\n}  // namespace windowicon\n";
    return bool(out);
}

}  // namespace

Image FitIcon(const Image& art, int size) {
    Image icon(size, size, 0);
    const int longest = std::max(art.width, art.height);
    if (longest <= 0 || size <= 0) {
        return icon;
    }
    const int grow = std::max(1, size / longest);
    const int shrink = (longest + size - 1) / size;
    const int w = art.width * grow / shrink, h = art.height * grow / shrink;
    const int left = (size - w) / 2, top = (size - h) / 2;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            icon.At(left + x, top + y) = art.At(x * shrink / grow, y * shrink / grow);
        }
    }
    return icon;
}

bool DrawShipIcon(const std::string& dataDir, Image* art, std::string* error) {
    BitmapCache cache;  // outlives the sprites, which give their bitmaps back to it
    SpriteCollection sprites;
    sprites.SetCache(&cache);
    if (!LoadBuiltCollection(dataDir, &sprites, error)) {
        return false;
    }
    SpriteObj* ship = sprites.GetObject(0);
    SpriteAnimation* animation = ship ? ship->GetAnimation(0) : nullptr;
    Rect bounds;
    if (animation == nullptr || !animation->Bounds(0.0f, &bounds)) {
        *error = "entry 0 of " + dataDir + "/Shooting.gan has no picture to make the icon of";
        return false;
    }
    // The sprites have no alpha: what shows through on both a black and a
    // white ground is ground, everything else is the ship.
    Surface onBlack, onWhite;
    if (!DrawOver(*animation, bounds, Color(0x000000), &onBlack) ||
        !DrawOver(*animation, bounds, Color(0xFFFFFF), &onWhite)) {
        *error = "cannot draw the icon";
        return false;
    }
    *art = Image(bounds.Width(), bounds.Height(), 0);
    for (int y = 0; y < art->height; ++y) {
        for (int x = 0; x < art->width; ++x) {
            const uint16_t p = onBlack.PixelAt(x, y);
            if (p == onWhite.PixelAt(x, y)) {
                art->At(x, y) = ArgbOf565(p);
            }
        }
    }
    return true;
}

bool WriteIcons(const IconOptions& options, std::string* error) {
    Image art;
    if (!DrawShipIcon(options.dataDir, &art, error)) {
        return false;
    }
    Image small;
    if (!options.smallArt.empty()) {
        std::vector<NamedImage> pictures;
        if (!ParsePixFile(options.smallArt, &pictures, error)) {
            return false;
        }
        if (pictures.empty()) {
            *error = options.smallArt + " holds no picture";
            return false;
        }
        small = std::move(pictures[0].image);
    }
    for (int size : kIconSizes) {
        const bool fits = std::max(art.width, art.height) <= size;
        const Image icon = FitIcon(fits || small.Empty() ? art : small, size);
        const std::string dir = options.outDir + "/hicolor/" + std::to_string(size) + "x" +
                                std::to_string(size) + "/apps";
        std::error_code ec;
        fs::create_directories(dir, ec);
        const std::string path = dir + "/" + options.name + ".png";
        if (!SavePng(icon, path)) {
            *error = "cannot write " + path;
            return false;
        }
    }
    if (!options.headerPath.empty() &&
        !SaveHeader(FitIcon(art, kWindowIconSize), options.headerPath)) {
        *error = "cannot write " + options.headerPath;
        return false;
    }
    return true;
}

// The pictures the compiler makes from declarations: text labels drawn with
// the game's glyph strip in a few styles, and procedural art (starfields,
// nebulae, panels, frames, glows, display text, the logotype). Every
// generator is deterministic: the same parameters give the same pixels.
#pragma once

#include <map>
#include <string>

#include "art/FontBaker.h"
#include "art/Image.h"
#include "manifest/Manifest.h"

struct ArtContext {
    const GlyphStrip* strip = nullptr;
    std::string boldFontPath;  // display face for logotype, banners and digits
};

// Makes the picture of a Label or Art declaration. False with *error.
bool MakePicture(const ArtContext& ctx, const PictureDecl& decl, Image* out, std::string* error);

// The company logo shown by the load screen (240 x 320, rows 236 to 247
// left black for the progress bar).
bool MakeCompanyLogo(const ArtContext& ctx, Image* out, std::string* error);

// The palette every picture is drawn from.
namespace palette {
constexpr uint32_t kSpace = 0x05070F;      // the deepest background
constexpr uint32_t kNavy = 0x0C1430;       // plates and panels
constexpr uint32_t kNavyLight = 0x18264E;  // plate highlights
constexpr uint32_t kAccent = 0x3FD8FF;     // the game's accent: an electric cyan
constexpr uint32_t kAccentDark = 0x1478A8;
constexpr uint32_t kHot = 0xFF5A3C;   // warnings and damage
constexpr uint32_t kGold = 0xFFC850;  // scores and highlights
constexpr uint32_t kText = 0xF2F8FF;
}  // namespace palette

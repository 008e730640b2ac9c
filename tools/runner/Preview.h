// zdc preview: loads a built Data folder with the game's own sprite and
// font code and renders whole screens (menus open with an item selected,
// the text screens with sample text, the heads-up display over a stage
// background, the banners) at chosen clocks into PNG files, so the art and
// the layouts can be looked at before the screens themselves exist.
#pragma once

#include <string>

class SpriteCollection;

// Loads Shooting.gan of a built Data folder into sprites, whose bitmap cache
// is set; the bitmaps it names are found beside Data, as the game finds
// them. False with *error.
bool LoadBuiltCollection(const std::string& dataDir, SpriteCollection* sprites, std::string* error);

bool RenderPreviews(const std::string& dataDir, const std::string& outDir, std::string* error);

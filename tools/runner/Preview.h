// zdc preview: loads a built Data folder with the game's own sprite and
// font code and renders whole screens (menus open with an item selected,
// the text screens with sample text, the heads-up display over a stage
// background, the banners) at chosen clocks into PNG files, so the art and
// the layouts can be looked at before the screens themselves exist.
#pragma once

#include <string>

bool RenderPreviews(const std::string& dataDir, const std::string& outDir, std::string* error);

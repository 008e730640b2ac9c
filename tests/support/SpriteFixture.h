// Test support for the sprite and font tests: a scratch program folder of
// its own per test (with Data and Log folders, and the headless program
// path pointed into it), small bitmaps written with the game's BMP writer,
// the log lines written so far, and a display with a back buffer only.
// The description builders (Picture, PicturePart, StillLayer, ...) come
// with it from FixtureSprites.h.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/Gf2D.h"
#include "kit/FixtureSprites.h"
#include "kit/Scratch.h"
#include "sprite/CollectionFormat.h"
#include "util/String.h"

class SpriteFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // "<scratch>\" in game notation; what GetAppDir() returns.
    String Folder() const;
    // Folder() + relative name.
    String GamePath(const char* relative) const;
    std::filesystem::path Native(const std::string& relative) const { return root / relative; }

    // Writes a plain 16-bit BMP under the scratch folder; `pixels` holds
    // width x height RGB565 values, top row first.
    void WriteBmp(const std::string& relative, int width, int height,
                  const std::vector<uint16_t>& pixels);
    // The same filled with one colour.
    void WriteSolidBmp(const std::string& relative, int width, int height, uint16_t pixel);
    void WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes);

    // Every message logged so far (the text after the time and the tab).
    std::vector<std::string> LogMessages() const;

    // A 240 x 320 back buffer cleared to black.
    void MakeDisplay();
    uint16_t PixelAt(int x, int y) const { return display.backBuffer.PixelAt(x, y); }

    kit::ScratchFolder scratch;
    std::filesystem::path root;
    Gf2D display;
};

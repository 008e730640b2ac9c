// Test support for the sprite and font tests: a scratch program folder of
// its own per test (with Data and Log folders, and the headless program
// path pointed into it), small bitmaps written with the game's BMP writer,
// the log lines written so far, and a display with a back buffer only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/Gf2D.h"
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

    std::filesystem::path root;
    Gf2D display;
};

// Description builders for tests.
PictureDesc Picture(const char* bitmap, uint32_t colorKey = 0, int32_t transparent = 0);
PictureDesc PicturePart(const char* bitmap, int32_t left, int32_t top, int32_t right,
                        int32_t bottom, uint32_t colorKey = 0, int32_t transparent = 0);
// A layer showing one picture from time 0 at a fixed position.
LayerDesc StillLayer(const char* name, const PictureDesc& picture, float x, float y);

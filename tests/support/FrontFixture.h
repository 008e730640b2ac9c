// Test support for the front-end screens: a game context of its own in a
// scratch program folder, with a 240 x 320 back buffer, the layout the
// game uses, and a stand-in for collection entry 30 in which every
// animation is a column of six items (so any menu can be driven), plus
// helpers to run frames and raise input.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "support/SpriteFixture.h"

class FrontFixture : public SpriteFixture {
protected:
    // Items of the stand-in menus: 40 x 12 pictures at x 20, y 40 + 30 i.
    static constexpr int kItems = 6;
    static constexpr int kItemX = 20;
    static constexpr int kItemW = 40;
    static constexpr int kItemH = 12;
    static int ItemY(int i) { return 40 + 30 * i; }
    // Pixels of the stand-in pictures.
    static constexpr uint16_t kNormal = 0x001F;
    static constexpr uint16_t kSelected = 0xF800;

    void SetUp() override;
    void TearDown() override;

    // Makes collection entry 30 with `count` animations; each one is the
    // six-item column, drawn with the selected picture when `selected` holds
    // its index, unless `custom` gives it another description.
    void LoadArt(int count = 62);
    std::vector<AnimationDesc> custom;  // by index; empty names use the default

    // Registers the screen under the name (the context owns it).
    template <class Screen>
    Screen* Add(Screen* screen, const char* name) {
        screen->SetName(name);
        EXPECT_TRUE(game.AddState(screen));
        return screen;
    }
    // Makes the named screen current with no change pending; the next
    // Frame enters it (again).
    void Start(const char* name);
    // One frame: update with dt, then render. False when the update failed.
    bool Frame(float dt = 0.05f);
    // Frames until the current screen's menu-driven change is requested or
    // `limit` frames ran; returns the requested name ("" if none).
    std::string RunUntilRequest(int limit = 200, float dt = 0.05f);
    std::string Current() const;
    std::string Requested() const;

    void Release(int slot) { game.input.released[slot] = 1; }
    void Touch(int x, int y);
    // Taps item i of the stand-in column.
    void TapItem(int i) { Touch(kItemX + 5, ItemY(i) + 5); }

    // A pixel of the context's back buffer.
    uint16_t PixelAt(int x, int y) const { return game.display.backBuffer.PixelAt(x, y); }

    // Bytes of a file in the scratch program folder ("Data/Sound.dat").
    std::vector<uint8_t> ReadBytes(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

    GameContext game;
};

// Little-endian int32 bytes, for building files.
void PutInt32(std::vector<uint8_t>* out, int32_t value);
void PutName(std::vector<uint8_t>* out, const std::string& name);
// A record of the high-score file: the name as PutName puts it, then the
// score.
std::vector<uint8_t> ScoreRecord(const std::string& name, int32_t score);
// The parts one after the other.
std::vector<uint8_t> JoinBytes(std::initializer_list<std::vector<uint8_t>> parts);

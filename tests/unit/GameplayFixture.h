// Test fixture for the gameplay screen: a scratch program folder with a
// stage file, a game context with small solid-colour sprites and a 240 x 320
// back buffer, and the screen registered in it as kScreenGameplay.
//
// Every sprite is one solid picture (or one per layer), so a test reads
// what was drawn where from single pixels of the back buffer:
//   0 player, 32 x 32, animations 0..5          kPlayerColour
//   1 enemy, 20 x 16, animations 0..2           kEnemyColour
//   23 bullets: animations 0..16, 4 x 6          kShotColour; 9, 10 and 16
//      (explosions) 12 x 12 kBlastColour; 5 (the bomb's) kBombColour at (0, 0)
//   26 HUD: 0 and 1 empty; 2 the bomb icon 8 x 8 kIconColour; 3 one bar
//      segment 1 x 4 whose colour follows the clock: kSegmentColours[k]
//      from 0.2 k seconds
//   27 item, 8 x 8                               kItemColour
//   28 banners: animation k < 6 an 8 x 8 picture at BannerSpot(k) in
//      kBannerColours[k]; 6 the quit menu, layer 0 ("Quit") kQuitRect in
//      kQuitColour and layer 1 ("Resume") kResumeRect in kResumeColour
//   29 effects: 0 bomb flash 8 x 8 at (0, 40) kFlashColour; 1 muzzle flare
//      6 x 6 kFlareColour, 8 pixels above the origin
//   30 "NUMERIC": animation d a 10 x 10 picture in kDigitColours[d]
//   31 "BG": animation k a full-screen picture in kBackgroundColours[k]
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "game/GameplayState.h"
#include "game/StageFormat.h"
#include "kit/Scratch.h"
#include "util/Geometry.h"

namespace gameplaytest {

constexpr uint16_t kBackgroundColours[] = {0x0008, 0x0010};
constexpr uint16_t kPlayerColour = 0x07E0;
constexpr uint16_t kEnemyColour = 0xF800;
constexpr uint16_t kShotColour = 0xFFE0;
constexpr uint16_t kBlastColour = 0xF81F;
constexpr uint16_t kBombColour = 0xFC00;
constexpr uint16_t kItemColour = 0x07FF;
constexpr uint16_t kIconColour = 0xC618;
constexpr uint16_t kSegmentColours[] = {0x0100, 0x0200, 0x0300, 0x0400};
constexpr uint16_t kBannerColours[] = {0x1000, 0x2000, 0x3000, 0x4000, 0x5000, 0x6000};
constexpr uint16_t kQuitColour = 0x7000;
constexpr uint16_t kResumeColour = 0x8000;
constexpr uint16_t kFlashColour = 0x9000;
constexpr uint16_t kFlareColour = 0xA000;
constexpr uint16_t kDigitColours[] = {0x0001, 0x0002, 0x0003, 0x0004, 0x0005,
                                      0x0006, 0x0007, 0x0009, 0x000A, 0x000B};

constexpr int32_t kPlayerSize = 32;
constexpr int32_t kEnemyWidth = 20;
constexpr int32_t kEnemyHeight = 16;
constexpr int32_t kNumericEntry = 30;
constexpr int32_t kBackgroundEntry = 31;
// The quit menu's two layers, as drawn at (0, 0).
const Rect kQuitRect(40, 150, 99, 179);
const Rect kResumeRect(140, 150, 199, 179);

// Where banner animation k (0..5) draws its 8 x 8 picture.
inline Point BannerSpot(int k) {
    return Point(4 + 12 * k, 60);
}

// A stage file with one quiet template and one stage of three enemies
// entering at ticks 0, 1 and 40; the last is the boss.
StageFileDesc OneStage();

class GameplayFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the stage file the next game reads.
    void WriteStageFile(const StageFileDesc& file);
    // Enters the screen with the given start choice.
    void Enter(int stage = 1);
    // Enters a new game and runs the intro, so that stage 1 is in play with
    // the player still entering.
    void EnterPlaying();
    // The player placed on the screen, steering, not firing.
    void PlacePlayer(float x, float y);
    // Runs screen updates of dt seconds (each followed by a render).
    void RunFrames(int frames, float dt = 1.0f / 60.0f);
    void Render();

    uint16_t Pixel(int x, int y) const;
    // Native path of a file in the program folder ("Data/Continue.dat").
    std::string Path(const std::string& relative) const;
    bool FileExists(const std::string& relative) const;
    std::vector<uint8_t> ReadFile(const std::string& relative) const;
    void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    // The lines written to the log so far.
    std::vector<std::string> LogLines() const;

    // Snapshot bytes of the world as it stands.
    std::vector<uint8_t> Snapshot() const;

    kit::ScratchFolder scratch;
    std::string folder;  // with a trailing "/"
    GameContext* context = nullptr;
    GameplayState* screen = nullptr;
    World* world = nullptr;
    InputState* input = nullptr;
};

}  // namespace gameplaytest

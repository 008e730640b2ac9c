// Builds the gameplay test folder, sprites and context described in
// GameplayFixture.h.
#include "GameplayFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "WorldFixture.h"
#include "context/GameContext.h"
#include "context/ScreenNames.h"
#include "game/StageWriter.h"
#include "gfx/Draw.h"
#include "kit/FixtureSprites.h"
#include "kit/GameFolder.h"
#include "kit/TestScratch.h"
#include "platform/headless/Headless.h"
#include "sprite/CollectionFormat.h"
#include "sprite/SpriteCollection.h"
#include "util/Stream.h"
#include "util/System.h"

namespace fs = std::filesystem;

namespace gameplaytest {

namespace {

// Every colour gets a full-screen bitmap of its own; pictures cut a
// rectangle out of it.
std::string BitmapName(uint16_t colour) {
    // The colour is written in decimal, so 0x07E0 becomes "c2016.bmp". WriteBitmaps and Solid both
    // go through this function and so agree on the names.
    return 'c' + std::to_string(colour) + ".bmp";
}

// px and py move the picture away from the sprite's origin: the bomb flash with (0, 40) is found
// by the drawing test at (2, 42).
LayerDesc Solid(uint16_t colour, int w, int h, float px = 0.0f, float py = 0.0f,
                float lasts = 0.0f) {
    return CornerLayer("Body", BitmapName(colour).c_str(), w, h, px, py, lasts);
}

CollectionDesc Collection() {
    // Makes entries 0..31. The entries below are filled by index and none is appended, so the
    // references taken to them stay good.
    CollectionDesc desc = EmptyCollection(kBackgroundEntry + 1);
    ObjectDesc& player = desc.objects[kPlayerSprite] = MakeObject("Player");
    // Animation number equals push order, here and in the other sprites. Only animation 4 is given
    // a length, 0.5; the others pass 0.
    for (int k = 0; k <= 5; ++k) {
        player.animations.push_back(MakeAnimation(
            'P' + std::to_string(k),
            {Solid(kPlayerColour, kPlayerSize, kPlayerSize, 0, 0, k == 4 ? 0.5f : 0.0f)}));
    }
    ObjectDesc& enemy = desc.objects[1] = MakeObject("Enemy");
    for (int k = 0; k <= 2; ++k) {
        enemy.animations.push_back(MakeAnimation(
            'E' + std::to_string(k),
            {Solid(kEnemyColour, kEnemyWidth, kEnemyHeight, 0, 0, k == 1 ? 0.3f : 0)}));
    }
    ObjectDesc& bullets = desc.objects[kExplosionSprite] = MakeObject("Bullets");
    for (int k = 0; k <= 16; ++k) {
        const bool explosion = k == 9 || k == 10 || k == 16;
        // The explosions are tested first, then the bomb's picture, and the rest are plain shots.
        // The bomb's picture sits 20 pixels down, clear of the flash at 40, so the two can be told
        // apart when both are drawn.
        LayerDesc layer = explosion ? Solid(kBlastColour, 12, 12, 0, 0, 0.2f)
                          : k == 5  ? Solid(kBombColour, 8, 8, 0, 20)
                                    : Solid(kShotColour, 4, 6);
        bullets.animations.push_back(MakeAnimation('B' + std::to_string(k), {layer}));
    }
    ObjectDesc& hud = desc.objects[kHudSprite] = MakeObject("Hud");
    // The two empty animations hold places 0 and 1, so that the bomb icon becomes 2 and the bar
    // segment 3.
    hud.animations.push_back(MakeAnimation("Frame", {}));
    hud.animations.push_back(MakeAnimation("FrameTop", {}));
    hud.animations.push_back(MakeAnimation("Bomb", {Solid(kIconColour, 8, 8)}));
    LayerDesc segment = Solid(kSegmentColours[0], 1, 4);
    // The layer comes with one picture of its own; it is dropped so that the four timed ones start
    // at index 0.
    segment.pictures.clear();
    segment.pictureTimes.clear();
    for (int k = 0; k < 4; ++k) {
        segment.pictures.push_back(PicturePart(BitmapName(kSegmentColours[k]).c_str(), 0, 0, 0, 3));
        // The starts come out at 0.19, 0.39 and 0.59 for k = 1..3. The 0.01 of margin keeps a
        // clock that rounds to just under 0.2 k on picture k.
        segment.pictureTimes.push_back(0.2f * static_cast<float>(k) - 0.01f);
    }
    // The formula gives -0.01 for k = 0; the first picture has to start at 0.
    segment.pictureTimes[0] = 0.0f;
    hud.animations.push_back(MakeAnimation("Segment", {segment}));
    ObjectDesc& item = desc.objects[kItemSprite] = MakeObject("Item");
    for (int k = 0; k <= 6; ++k) {
        item.animations.push_back(
            MakeAnimation('I' + std::to_string(k), {Solid(kItemColour, 8, 8)}));
    }
    ObjectDesc& banners = desc.objects[kBannerSprite] = MakeObject("Banners");
    for (int k = 0; k < 6; ++k) {
        // The spots are 12 pixels apart and the pictures 8 wide, so banners shown together never
        // cover one another.
        const Point at = BannerSpot(k);
        banners.animations.push_back(MakeAnimation(
            "Banner" + std::to_string(k),
            {Solid(kBannerColours[k], 8, 8, static_cast<float>(at.x), static_cast<float>(at.y))}));
    }
    // Pushed after the six banners, so it is animation 6. Quit has to stay layer 0 and Resume
    // layer 1.
    banners.animations.push_back(MakeAnimation(
        "QuitMenu",
        {Solid(kQuitColour, kQuitRect.Width(), kQuitRect.Height(),
               static_cast<float>(kQuitRect.Left()), static_cast<float>(kQuitRect.Top())),
         Solid(kResumeColour, kResumeRect.Width(), kResumeRect.Height(),
               static_cast<float>(kResumeRect.Left()), static_cast<float>(kResumeRect.Top()))}));
    ObjectDesc& effects = desc.objects[kEffectSprite] = MakeObject("Effects");
    effects.animations.push_back(MakeAnimation("Flash", {Solid(kFlashColour, 8, 8, 0, 40)}));
    effects.animations.push_back(MakeAnimation("Flare", {Solid(kFlareColour, 6, 6, 0, -8)}));
    ObjectDesc& numeric = desc.objects[kNumericEntry] = MakeObject("NUMERIC");
    // The animation number is the digit's value, which lets a test turn a colour back into a
    // digit.
    for (int d = 0; d < 10; ++d) {
        numeric.animations.push_back(
            MakeAnimation(std::to_string(d), {Solid(kDigitColours[d], 10, 10)}));
    }
    ObjectDesc& backgrounds = desc.objects[kBackgroundEntry] = MakeObject("BG");
    for (uint16_t colour : kBackgroundColours) {
        backgrounds.animations.push_back(
            MakeAnimation("Stage" + std::to_string(colour), {Solid(colour, 240, 320)}));
    }
    return desc;
}

// Has to name each colour that Collection uses, or a picture there would refer to a bitmap that
// was not written. A new colour must also differ from the others, or tests could not tell the two
// sprites apart.
std::vector<uint16_t> AllColours() {
    std::vector<uint16_t> colours = {kPlayerColour, kEnemyColour, kShotColour, kBlastColour,
                                     kBombColour,   kItemColour,  kIconColour, kQuitColour,
                                     kResumeColour, kFlashColour, kFlareColour};
    colours.insert(colours.end(), std::begin(kBackgroundColours), std::end(kBackgroundColours));
    colours.insert(colours.end(), std::begin(kSegmentColours), std::end(kSegmentColours));
    colours.insert(colours.end(), std::begin(kBannerColours), std::end(kBannerColours));
    colours.insert(colours.end(), std::begin(kDigitColours), std::end(kDigitColours));
    return colours;
}

void WriteBitmaps(const std::string& folder) {
    for (uint16_t colour : AllColours()) {
        // The size is that of the largest picture cut from these files, the 240 x 320 background.
        ASSERT_TRUE(WriteSolidBitmap(folder + BitmapName(colour), 240, 320, colour));
    }
}

}  // namespace

StageFileDesc OneStage() {
    // The 10 and the 100 come back in the feedback tests as the boss's full hit points and the
    // points of a kill.
    return MakeFile({QuietTemplate(10, 100)},
                    {MakeStage({{0, 0, 0.2f}, {0, 1, 0.6f}, {0, 40, 0.4f}}, 2)});
}

// The order matters: the folder comes first, then the bitmaps, then the sprites that load them. A
// failed ASSERT ends the set-up early with the later pointers still null, which TearDown can bear,
// as deleting null does nothing.
void GameplayFixture::SetUp() {
    std::string error;
    ASSERT_TRUE(scratch.Make(kit::TestScratch("gameplay"))) << scratch.Error();
    ASSERT_TRUE(kit::SetUpGameFolder(scratch.Path(), {}, &error)) << error;
    folder = scratch.Folder();
    ASSERT_TRUE(fs::create_directories(scratch.Path() / "Art"));
    WriteBitmaps(folder + "Art/");

    context = new GameContext();
    context->sprites.SetCache(&context->bitmaps);
    ASSERT_TRUE(context->sprites.Load(Collection(), String((folder + "Art/").c_str())));
    ASSERT_TRUE(context->display.backBuffer.Create(240, 320));
    // Render clears the buffer through this graphics context.
    ASSERT_TRUE(context->display.backBuffer.CreateGC());
    screen = new GameplayState();
    ASSERT_TRUE(RegisterScreen(*context, screen, kScreenGameplay));
    // The world lives inside the screen and the input inside the context, so neither pointer may
    // be used once those are gone.
    world = &screen->world;
    input = &context->input;
    WriteStageFile(OneStage());
}

void GameplayFixture::TearDown() {
    // The fixture frees only the context; screen, world and input are not to be touched after
    // this.
    delete context;
    context = nullptr;
    platform::headless::Reset();
    if (HasFailure()) {
        // Has to come before Remove, which is called whether the test passed or not.
        scratch.Keep();
    }
    scratch.Remove();
}

void GameplayFixture::WriteStageFile(const StageFileDesc& file) {
    // The leading :: is needed: inside the class the plain name finds this one-argument member,
    // which hides the free function.
    ASSERT_TRUE(::WriteStageFile(GetAppDir() + "Data\\Game.stg", file));
}

void GameplayFixture::Enter(int stage) {
    // Set before the screen is entered, so that Enter finds the start choice in the context.
    context->stage = stage;
    screen->Enter();
}

void GameplayFixture::EnterPlaying() {
    Enter(1);
    // Two long steps, 1.6 seconds in all, pass the intro without running some hundred frames.
    // Nothing is drawn, so a test has to render before it reads pixels.
    screen->Update(1.0f, 0);
    screen->Update(0.6f, 0);
    ASSERT_EQ(world->phase, kPhasePlay);
}

void GameplayFixture::PlacePlayer(float x, float y) {
    Ship& player = world->player;
    player.animationState = kShipIdle;
    player.animationIndex = 0;
    // The entering ship climbs by its up flag; left set, the flag would move the ship off its
    // place in the next update.
    player.up = player.down = player.left = player.right = 0;
    player.x = x;
    player.y = y;
}

void GameplayFixture::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        screen->Update(dt, 0);
        Render();
    }
}

void GameplayFixture::Render() {
    // Clearing to black first removes the previous picture, so a spot that nothing draws on reads
    // 0.
    FillAll(context->display.backBuffer.GetGC(), Color(0));
    screen->Render();
}

uint16_t GameplayFixture::Pixel(int x, int y) const {
    return context->display.backBuffer.PixelAt(x, y);
}

std::string GameplayFixture::Path(const std::string& relative) const {
    return folder + relative;
}

bool GameplayFixture::FileExists(const std::string& relative) const {
    return fs::is_regular_file(Path(relative));
}

std::vector<uint8_t> GameplayFixture::ReadFile(const std::string& relative) const {
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    std::ifstream in(Path(relative), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

void GameplayFixture::WriteFile(const std::string& relative,
                                const std::vector<uint8_t>& bytes) const {
    // Replaces an existing file, but creates no folders: the one in the path has to be there
    // already.
    std::ofstream out(Path(relative), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
}

std::vector<std::string> GameplayFixture::LogLines() const {
    std::vector<std::string> lines;
    std::error_code error;
    // With the error code, a missing Log folder gives no lines instead of throwing. Lines keep
    // their order within a file, while the order of the files is unspecified.
    for (const auto& entry : fs::directory_iterator(Path("Log"), error)) {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<uint8_t> GameplayFixture::Snapshot() const {
    MemoryOutStream out;
    // EXPECT, because a function that returns a value cannot use ASSERT; on a failure the bytes
    // written so far are returned.
    EXPECT_TRUE(world->SaveSnapshot(out));
    return out.Bytes();
}

}  // namespace gameplaytest

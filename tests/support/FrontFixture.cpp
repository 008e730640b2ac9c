// The front-end screens' test context: scratch folder, stand-in art and
// frame helpers.
#include "support/FrontFixture.h"

#include <fstream>
#include <iterator>

#include "context/GameContext.h"
#include "state/State.h"

// The base fixture is set up first and, in TearDown, torn down last. The two bitmaps only come
// into use when a test calls LoadArt.
void FrontFixture::SetUp() {
    SpriteFixture::SetUp();
    WriteSolidBmp("Data/item.bmp", kItemW, kItemH, kNormal);
    WriteSolidBmp("Data/itemsel.bmp", kItemW, kItemH, kSelected);
    game.display.backBuffer.Create(240, 320);
    game.display.backBuffer.CreateGC();
    game.spritePath = "";
    SetScreenFrames(game);
}

void FrontFixture::TearDown() {
    game.sounds[SoundMenu].Release();
    game.sprites.Clear();
    SpriteFixture::TearDown();
}

void FrontFixture::LoadArt(int count) {
    CollectionDesc desc = EmptyCollection(31);
    ObjectDesc& front = desc.objects[30] = MakeObject("FRONTEND");
    for (int index = 0; index < count; ++index) {
        AnimationDesc animation;
        if (index < static_cast<int>(custom.size()) && !custom[index].name.IsEmpty()) {
            animation = custom[index];
        } else {
            // Odd indices draw the selected look, so that a screen drawing
            // the right animation for the selected item can be seen.
            const char* bitmap = (index % 2) ? "Data\\itemsel.bmp" : "Data\\item.bmp";
            for (int i = 0; i < kItems; ++i) {
                animation.layers.push_back(StillLayer("item", Picture(bitmap),
                                                      static_cast<float>(kItemX),
                                                      static_cast<float>(ItemY(i))));
            }
        }
        // Replaces a custom description's own name too, which until here only marked the slot as
        // filled. A count of 62 gives "a0" to "a61".
        animation.name = String("a") + String(index, 10);
        front.animations.push_back(animation);
    }
    // Load needs the cache set beforehand, as it takes the pictures through it.
    game.sprites.SetCache(&game.bitmaps);
    ASSERT_TRUE(game.sprites.Load(desc, Folder()));
}

void FrontFixture::Start(const char* name) {
    State* screen = game.FindState(name);
    ASSERT_NE(screen, nullptr) << name;
    // Drops a request left from an earlier run, which RunUntilRequest would otherwise report after
    // its first update.
    screen->nextState = "";
    ASSERT_TRUE(game.SetStartState(name));
}

bool FrontFixture::Frame(float dt) {
    if (!game.Update(dt, 0)) {
        return false;
    }
    game.Render();
    return true;
}

std::string FrontFixture::Current() const {
    return game.current != nullptr ? game.current->name.CStr() : "";
}

std::string FrontFixture::Requested() const {
    return game.current != nullptr ? game.current->nextState.CStr() : "";
}

// An empty result means either a failed update or that the limit ran out. The defaults cover 200 x
// 0.05 = 10 seconds of game time.
std::string FrontFixture::RunUntilRequest(int limit, float dt) {
    for (int i = 0; i < limit; ++i) {
        if (!game.Update(dt, 0)) {
            return "";
        }
        // Tested before the render, so the frame that raises the request is not drawn and the
        // request still stands on return.
        if (!Requested().empty()) {
            return Requested();
        }
        game.Render();
    }
    return "";
}

void FrontFixture::Touch(int x, int y) {
    game.input.stylusDown = 1;
    game.input.stylusDownPos = Point(x, y);
}

// A missing file gives an empty vector, just like an empty file; Exists tells them apart.
std::vector<uint8_t> FrontFixture::ReadBytes(const std::string& relative) const {
    std::ifstream in(Native(relative), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool FrontFixture::Exists(const std::string& relative) const {
    return std::filesystem::exists(Native(relative));
}

void PutInt32(std::vector<uint8_t>* out, int32_t value) {
    // Shifting the unsigned value keeps negative numbers well defined: -2 becomes FE FF FF FF.
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out->push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// The length counts bytes and no terminator follows.
void PutName(std::vector<uint8_t>* out, const std::string& name) {
    PutInt32(out, static_cast<int32_t>(name.size()));
    out->insert(out->end(), name.begin(), name.end());
}

// ScoreRecord("AB", 500) gives ten bytes: 02 00 00 00, 41 42, F4 01 00 00.
std::vector<uint8_t> ScoreRecord(const std::string& name, int32_t score) {
    std::vector<uint8_t> bytes;
    PutName(&bytes, name);
    PutInt32(&bytes, score);
    return bytes;
}

std::vector<uint8_t> JoinBytes(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Scratch folders, bitmaps, log reading and a bare display for sprite tests.
#include "support/SpriteFixture.h"

#include <fstream>
#include <iterator>

#include "gfx/BmpWriter.h"
#include "kit/GameFolder.h"
#include "kit/TestScratch.h"
#include "platform/headless/Headless.h"

namespace fs = std::filesystem;

// Gives each sprite test a game folder of its own on disk. SetUp sets root, and the file helpers
// resolve names against it, so they work only once SetUp has run. Files are written through native
// paths, while Folder and GamePath hand out the game's backslash notation. WriteSolidBmp builds on
// WriteBmp, which encodes the picture and passes the bytes to WriteBytes. A failed ASSERT in a
// helper returns from that helper only, so the test body itself goes on.
void SpriteFixture::SetUp() {
    std::string error;
    ASSERT_TRUE(scratch.Make(kit::TestScratch("sprite"))) << scratch.Error();
    root = scratch.Path();
    ASSERT_TRUE(kit::SetUpGameFolder(root, {}, &error)) << error;
}

void SpriteFixture::TearDown() {
    display.Release();
    scratch.Remove();
}

String SpriteFixture::Folder() const {
    return String(kit::GameNotation(root.string() + "/").c_str());
}

String SpriteFixture::GamePath(const char* relative) const {
    return Folder() + relative;
}

void SpriteFixture::WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes) {
    std::string native = relative;
    for (char& c : native) {
        if (c == '\\') {
            c = '/';
        }
    }
    // The folder above the file must already exist, because the stream creates files but no
    // folders. A failed open is caught by the check below.
    std::ofstream out(root / native, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << relative;
}

void SpriteFixture::WriteBmp(const std::string& relative, int width, int height,
                             const std::vector<uint16_t>& pixels) {
    ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * height);
    BmpImage image;
    image.pixels = pixels.data();
    image.width = width;
    image.height = height;
    // Rows follow each other without padding, so the pitch equals the width: in a picture 3 wide,
    // the second row starts at pixels[3].
    image.pitch = width;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodeBmp(image, BmpLayout::Plain, &bytes));
    WriteBytes(relative, bytes);
}

void SpriteFixture::WriteSolidBmp(const std::string& relative, int width, int height,
                                  uint16_t pixel) {
    WriteBmp(relative, width, height,
             std::vector<uint16_t>(static_cast<size_t>(width) * height, pixel));
}

std::vector<std::string> SpriteFixture::LogMessages() const {
    std::vector<std::string> messages;
    // The iterator visits files in no set order, so messages are in written order only within one
    // file.
    for (const auto& entry : fs::directory_iterator(root / "Log")) {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            const size_t tab = line.find('\t');
            // A line without a tab is kept whole.
            messages.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
        }
    }
    return messages;
}

void SpriteFixture::MakeDisplay() {
    ASSERT_TRUE(display.backBuffer.Create(240, 320));
    ASSERT_TRUE(display.backBuffer.CreateGC());
    display.Clear();
}
